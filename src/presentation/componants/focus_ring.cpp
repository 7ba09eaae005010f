/*
 * Overlays a control with a two-tone focus outline. The ring is a child of its control and watches
 * it through an event filter: focus events decide whether it shows, and resizes make it take the
 * control's new rectangle. attach() looks for an existing ring first, so repeated calls leave one
 * per control. The static paint() does the drawing both for the ring itself and for callers that
 * have no widget for the thing in focus.
 */
#include "presentation/componants/focus_ring.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kRingWidth = 2.5;
constexpr double kHaloWidth = 1.5;

// A negative radius asks for an ellipse. Others are capped at half the height, so a radius of 30
// on a rectangle 40 high is drawn as 20.
QPainterPath shape(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (radius < 0)
        path.addEllipse(rect);
    else
        path.addRoundedRect(rect, qMin(radius, rect.height() / 2), qMin(radius, rect.height() / 2));
    return path;
}
} // namespace

bool FocusRing::marksFocus(Qt::FocusReason reason, bool markedBefore)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    // The remaining reasons do not tell keyboard from pointer, so the earlier mark stands: a
    // control reached by Tab is marked again when its window is reactivated, a clicked one is not.
    default:
        return markedBefore;
    }
}

FocusRing::FocusRing(QWidget* control, double radiusUnits)
    : QFocusFrame(control), m_control(control), m_radius(radiusUnits)
{
    setObjectName(QStringLiteral("focusRing"));
    // The ring covers the whole control, so pointer events have to pass through it to reach the
    // control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
    follow();
}

FocusRing* FocusRing::attach(QWidget* control, double radiusUnits)
{
    if (FocusRing* existing = of(control)) {
        existing->setRadius(radiusUnits);
        return existing;
    }
    return new FocusRing(control, radiusUnits);
}

FocusRing* FocusRing::of(const QWidget* control)
{
    // Only direct children count: a control nested inside this one may have a ring of its own,
    // which must not be mistaken for this control's.
    return control ? control->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FocusRing::setRadius(double radiusUnits)
{
    m_radius = radiusUnits;
    update();
}

void FocusRing::follow()
{
    // As a child of the control the ring is placed in the control's own coordinates, hence rect()
    // and not geometry().
    setGeometry(m_control->rect());
    raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_keyboard = marksFocus(static_cast<QFocusEvent*>(event)->reason(), m_keyboard);
            follow();
            setVisible(m_keyboard);
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            follow();
            break;
        // ChildAdded can arrive before the new child is fully constructed, so the raise waits for
        // the event loop. A hidden ring needs nothing, because the next FocusIn raises it.
        case QEvent::ChildAdded:
            // Content added after the ring stays beneath it.
            if (isVisible())
                QMetaObject::invokeMethod(this, &FocusRing::follow, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paint(QPainter& painter, const QRectF& rect, double radiusUnits)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The lower limits keep both strokes visible at small scales: where 2.5 units come to 1.25
    // pixels, the ring is still 2 wide.
    const double ring = qMax(2.0, ui::dpf(kRingWidth));
    const double halo = qMax(1.0, ui::dpf(kHaloWidth));
    const double radius = radiusUnits < 0 ? -1 : ui::dpf(radiusUnits);
    // A pen is centred on its path, so half its width comes off each side to keep the stroke
    // inside rect.
    const QRectF outer = rect.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(AppColors::focusRing(), ring));
    painter.drawPath(shape(outer, radius));
    // Half of each stroke brings the halo against the ring's inner edge: widths of 2.5 and 1.5
    // give an inset of 2. The corner radius shrinks by the same amount, down to 0, to keep the
    // curves parallel.
    const double in = ring / 2 + halo / 2;
    painter.setPen(QPen(AppColors::focusHalo(), halo));
    painter.drawPath(shape(outer.adjusted(in, in, -in, -in), radius < 0 ? -1 : qMax(0.0, radius - in)));
    painter.restore();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_radius);
}
