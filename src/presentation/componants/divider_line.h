#pragma once

#include <QWidget>

// A thin horizontal line across the full width, centred in a strip of `heightUnits` design units, that
// separates the items of a column.
class DividerLine : public QWidget
{
    Q_OBJECT
public:
    explicit DividerLine(QWidget* parent = nullptr, double heightUnits = 16);

protected:
    void paintEvent(QPaintEvent* event) override;
};
