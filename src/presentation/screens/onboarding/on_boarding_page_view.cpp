/*
 * Shows pages side by side and slides between them by drag, horizontal wheel or call. m_position
 * is the fractional page index in view and places the pages, while m_current is the chosen page
 * and changes as soon as a target is known, before the slide ends. Drags set the position
 * directly; the animation sets it through the same setPosition. The height is a fraction of the
 * window's, followed through an event filter.
 */
#include "presentation/screens/onboarding/on_boarding_page_view.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
// Flutter's "fast linear to slow ease in": cubic(0.18, 1.0, 0.04, 1.0).
QEasingCurve fastLinearToSlowEaseIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) by itself; the last point must be (1, 1) for the easing to end on
    // its target.
    curve.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1.0, 1.0));
    return curve;
}
// A fling faster than this (pages per second) moves one page whatever the distance dragged.
constexpr double kFlingVelocity = 1.2;
constexpr int kSettleMs = 350;
} // namespace

OnBoardingPageView::OnBoardingPageView(double windowHeightFraction, QWidget* parent)
    : QWidget(parent), m_fraction(windowHeightFraction), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pageView"));
    // The fixed vertical policy makes the height in sizeHint binding, so a layout takes it again
    // after updateGeometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::OpenHandCursor);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setPosition(v.toDouble()); });
}

void OnBoardingPageView::addPage(QWidget* page)
{
    // The view becomes the page's owner. Reparenting hides a widget, so it is shown again before
    // layoutPages settles its place and visibility.
    page->setParent(this);
    m_pages.push_back(page);
    page->show();
    layoutPages();
}

QWidget* OnBoardingPageView::page(int index) const
{
    return index >= 0 && index < count() ? m_pages[size_t(index)] : nullptr;
}

bool OnBoardingPageView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

// The sign shared by layout, dragging and wheel; they must all use it, or pages would move against
// the pointer.
int OnBoardingPageView::direction() const
{
    return layoutDirection() == Qt::RightToLeft ? 1 : -1;
}

QSize OnBoardingPageView::sizeHint() const
{
    return QSize(0, int(window()->height() * m_fraction));
}

QSize OnBoardingPageView::minimumSizeHint() const
{
    return sizeHint();
}

bool OnBoardingPageView::event(QEvent* event)
{
    // Follow the height of whichever window the page ends up in.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Show is checked too, because a move together with an ancestor sends no ParentChange to
        // this widget.
        QWidget* w = window();
        if (w != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = w;
            m_window->installEventFilter(this);
            updateGeometry();
        }
    }
    if (event->type() == QEvent::LayoutDirectionChange)
        layoutPages();
    return QWidget::event(event);
}

bool OnBoardingPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void OnBoardingPageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void OnBoardingPageView::layoutPages()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        // At position 0.25 and a width of 400, page 0 is shifted by 100 and page 1 stands 300 away
        // on the other side, so both are visible.
        const double x = direction() * (i - m_position) * w;
        m_pages[size_t(i)]->setGeometry(int(std::lround(x)), 0, w, height());
        // Pages out of view are hidden too, so a screen reader reads the one in view only.
        m_pages[size_t(i)]->setVisible(m_pages[size_t(i)]->geometry().intersects(rect()));
    }
}

void OnBoardingPageView::setPosition(double position)
{
    m_position = position;
    layoutPages();
}

// With no pages the index becomes 0. The signal is sent only when the index really changes.
void OnBoardingPageView::setCurrent(int index)
{
    index = qBound(0, index, qMax(0, count() - 1));
    if (index == m_current)
        return;
    m_current = index;
    Q_EMIT currentChanged(index);
}

void OnBoardingPageView::animateTo(double target, int durationMs, bool settle)
{
    m_animation->stop();
    // Starting from the present position lets a new target take over in mid-slide without a jump.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(settle ? QEasingCurve(QEasingCurve::OutCubic) : fastLinearToSlowEaseIn());
    m_animation->start();
}

void OnBoardingPageView::animateToPage(int index, int durationMs)
{
    // Without pages the upper bound below would be -1, under the lower one.
    if (count() == 0)
        return;
    index = qBound(0, index, count() - 1);
    setCurrent(index);
    animateTo(index, durationMs, false);
}

void OnBoardingPageView::jumpToPage(int index)
{
    if (count() == 0)
        return;
    // A running animation would overwrite the new position with its next value.
    m_animation->stop();
    index = qBound(0, index, count() - 1);
    setCurrent(index);
    setPosition(index);
}

void OnBoardingPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || count() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_animation->stop();
    m_dragging = true;
    m_pressX = m_lastX = event->position().x();
    m_pressPosition = m_position;
    m_velocity = 0;
    m_moveTimer.start();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void OnBoardingPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || width() <= 0)
        return;
    const double x = event->position().x();
    // Measured from the press point rather than summed up, so rounding does not build up. A drag
    // over a quarter of the width moves the position by 0.25.
    double pos = m_pressPosition - direction() * (x - m_pressX) / width();
    // Past either end the page follows the pointer at half speed, then bounces back on release.
    const double last = count() - 1;
    // With three pages the last index is 2, so 2.4 becomes 2.2 and -0.4 becomes -0.2.
    if (pos < 0)
        pos /= 2;
    else if (pos > last)
        pos = last + (pos - last) / 2;
    // At least one millisecond, so that two moves in the same one do not divide by zero.
    const qint64 ms = qMax<qint64>(1, m_moveTimer.restart());
    const double step = -direction() * (x - m_lastX) / width();
    m_velocity = step * 1000.0 / double(ms);
    m_lastX = x;
    setPosition(pos);
    event->accept();
}

void OnBoardingPageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // A slow release goes to the nearest page: 1.4 settles on 1. A forward fling at 0.2 goes to 1,
    // and a backward one at 0.8 goes to 0.
    int target = int(std::lround(m_position));
    if (std::abs(m_velocity) > kFlingVelocity)
        target = m_velocity > 0 ? int(std::floor(m_position)) + 1 : int(std::ceil(m_position)) - 1;
    target = qBound(0, target, count() - 1);
    setCurrent(target);
    // Runs even when the page stays the same, which brings a partly dragged page back into place.
    animateTo(target, kSettleMs, true);
    event->accept();
}

void OnBoardingPageView::wheelEvent(QWheelEvent* event)
{
    // A horizontal swipe on a touchpad turns one page per gesture.
    const int dx = event->angleDelta().x();
    // Purely vertical scrolling is left to the parent widget, and further events are not acted on
    // while a page is still turning.
    if (dx == 0 || isAnimating()) {
        event->ignore();
        return;
    }
    const int step = (dx < 0 ? 1 : -1) * direction();
    // A step past either end is clamped there, so the view stays on its first or last page.
    animateToPage(m_current + step, kSettleMs);
    event->accept();
}
