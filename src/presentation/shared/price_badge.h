#pragma once

#include <QWidget>

class CustomText;

// A small pill: the primary colour at 10 % behind a text in the primary colour, 8 points,
// semi-bold. The home and instructor course cards show their price in it.
class PriceBadge : public QWidget
{
    Q_OBJECT
public:
    explicit PriceBadge(const QString& text, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_text;
};
