#pragma once

#include <QWidget>

// A grid of equal cells whose height follows the width: a fixed number of columns, gaps in design
// units and cells `aspect` times as wide as high. Its height is what its rows need, so it sits in
// a scroll area that follows its width.
class CellGrid : public QWidget
{
    Q_OBJECT
public:
    CellGrid(int columns, double gapUnits, double aspect, QWidget* parent = nullptr);

    void addCell(QWidget* cell);
    void clear();
    QList<QWidget*> cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCells();

    int m_columns;
    double m_gap;
    double m_aspect;
    QList<QWidget*> m_cells;
};
