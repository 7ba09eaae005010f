/*
 * Arranges cells in equal columns whose height follows from the width, without a layout class. The
 * height reported to the parent and the placing use the same arithmetic, so they must change
 * together.
 */
#include "presentation/screens/categories/widgets/cell_grid.h"

#include "presentation/app/ui_scale.h"

#include <QResizeEvent>

#include <cmath>

// At least one column, since the count is used as a divisor.
CellGrid::CellGrid(int columns, double gapUnits, double aspect, QWidget* parent)
    : QWidget(parent), m_columns(qMax(1, columns)), m_gap(gapUnits), m_aspect(aspect)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] {
        updateGeometry();
        placeCells();
    });
}

void CellGrid::addCell(QWidget* cell)
{
    cell->setParent(this);
    cell->show();
    m_cells << cell;
    updateGeometry();
    placeCells();
}

// Deletes the cells at once, so pointers to them held elsewhere become invalid.
void CellGrid::clear()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    updateGeometry();
}

int CellGrid::heightForWidth(int width) const
{
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (int(m_cells.size()) + m_columns - 1) / m_columns;
    if (rows == 0)
        return 0;
    const double gap = ui::dpf(m_gap);
    // With width 332, gap 16 and 3 columns, a cell is (332 - 32) / 3 = 100 wide; at aspect 1,
    // three rows need 300 + 32 = 332.
    const double cellWidth = (width - gap * (m_columns - 1)) / m_columns;
    const double cellHeight = cellWidth / m_aspect;
    return int(std::ceil(rows * cellHeight + (rows - 1) * gap));
}

QSize CellGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : ui::dp(400);
    return { w, heightForWidth(w) };
}

void CellGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void CellGrid::placeCells()
{
    const double gap = ui::dpf(m_gap);
    const double cellWidth = (width() - gap * (m_columns - 1)) / m_columns;
    const double cellHeight = cellWidth / m_aspect;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const int row = i / m_columns;
        const int col = i % m_columns;
        double x = col * (cellWidth + gap);
        // Mirrors the column: in that example the first cell moves from x 0 to 332 - 0 - 100 =
        // 232.
        if (rtl)
            x = width() - x - cellWidth;
        m_cells[i]->setGeometry(QRectF(x, row * (cellHeight + gap), cellWidth, cellHeight).toRect());
    }
}
