/*
 * Turns sideways wheel movement into horizontal scrolling and ignores mostly vertical movement, so
 * that Qt offers the event to the parent.
 */
#include "presentation/shared/horizontal_scroll_area.h"

#include "presentation/app/ui_scale.h"

#include <QScrollBar>
#include <QWheelEvent>

HorizontalScrollArea::HorizontalScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    // The cards inside take the focus and are scrolled into view; the strip itself is no stop.
    setFocusPolicy(Qt::NoFocus);
}

void HorizontalScrollArea::wheelEvent(QWheelEvent* event)
{
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPoint(delta.y() ? delta.y() : delta.x(), 0);
    // Ties count as vertical: a delta of (60, 60) is ignored.
    if (delta.x() == 0 || qAbs(delta.x()) <= qAbs(delta.y())) {
        event->ignore();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    // A usual wheel notch reports 120, which moves the bar by ui::dp(120); a positive delta lowers
    // the value.
    bar->setValue(bar->value() - ui::dp(120) * delta.x() / 120);
    event->accept();
}
