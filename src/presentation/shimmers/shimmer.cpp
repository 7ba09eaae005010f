/*
 * Paints the boxes that subclasses describe and moves one highlight over them. Showing a
 * placeholder registers it with the shared ticker and hiding or destroying it takes it out; the
 * timer runs only while the set is not empty. A tick merely asks for repaints, and paintEvent()
 * reads the phase from the clock, so a late tick does not slow the sweep.
 */
#include "presentation/shimmers/shimmer.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/elevation.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

ShimmerTicker& ShimmerTicker::instance()
{
    // Created on first use and never deleted, so it is still there when the last placeholder's
    // destructor calls detach().
    static ShimmerTicker* ticker = new ShimmerTicker;
    return *ticker;
}

ShimmerTicker::ShimmerTicker()
{
    m_startMs = QDateTime::currentMSecsSinceEpoch();
}

double ShimmerTicker::phase() const
{
    // 4000 ms after the start the remainder is 1000, which gives a phase of about 0.67.
    return double((QDateTime::currentMSecsSinceEpoch() - m_startMs) % periodMs) / periodMs;
}

void ShimmerTicker::attach(Shimmer* shimmer)
{
    m_visible.insert(shimmer);
    if (!m_timer)
        m_timer = startTimer(intervalMs);
}

void ShimmerTicker::detach(Shimmer* shimmer)
{
    m_visible.remove(shimmer);
    // Also reached for a placeholder already taken out, as when it is hidden and then destroyed;
    // the timer id of 0 keeps the second call harmless.
    if (m_visible.isEmpty() && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void ShimmerTicker::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    ++m_ticks;
    for (Shimmer* s : std::as_const(m_visible))
        s->update();
    Q_EMIT ticked();
}

Shimmer::Shimmer(QWidget* parent)
    : QWidget(parent), m_base(AppColors::greyShade(300)), m_highlight(AppColors::greyShade(100))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // sizeHint() is in scaled pixels, so layouts have to ask again when the scale changes.
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] { updateGeometry(); });
}

Shimmer::~Shimmer()
{
    ShimmerTicker::instance().detach(this);
}

void Shimmer::setColors(const QColor& base, const QColor& highlight)
{
    m_base = base;
    m_highlight = highlight;
    update();
}

QSize Shimmer::sizeHint() const
{
    const QSizeF s = designSize();
    return { s.width() > 0 ? ui::dp(s.width()) : ui::dp(300), ui::dp(s.height()) };
}

void Shimmer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ShimmerTicker::instance().attach(this);
}

void Shimmer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ShimmerTicker::instance().detach(this);
}

void Shimmer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double factor = ui::Scale::factor();
    const double w = width() / factor;
    const double h = height() / factor;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto toPixels = [&](const QRectF& r) {
        QRectF px(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
        // In a window 400 wide, a box from 16 to 96 moves to 304, as far from the right edge as it
        // was from the left.
        if (rtl)
            px.moveLeft(width() - px.right());
        return px;
    };

    QPainterPath blocks;
    // Cards are painted at once, while the other shapes are gathered in one path and filled last,
    // so they lie on top and share one gradient.
    for (const Box& box : boxes(w, h)) {
        const QRectF r = toPixels(box.rect);
        const double radius = ui::dpf(box.radius);
        if (box.kind == Box::Kind::card) {
            ui::paintElevation(p, r, radius, box.elevation);
            QPainterPath card;
            card.addRoundedRect(r, radius, radius);
            p.fillPath(card, AppColors::white());
        } else if (box.kind == Box::Kind::circle) {
            blocks.addEllipse(r);
        } else {
            blocks.addRoundedRect(r, radius, radius);
        }
    }

    // The highlight band sweeps across in reading direction, the same instant for every placeholder.
    const double t = ShimmerTicker::instance().phase();
    const double span = width();
    // The gradient starts one width before the edge and ends one width after it. At a width of 300
    // the bright middle goes from -150 to 450 and is at 150 when t is 0.5.
    double start = -span + 2 * span * t;
    QLinearGradient gradient;
    if (rtl) {
        start = width() - start;
        gradient.setStart(start, 0);
        gradient.setFinalStop(start - span, 0);
    } else {
        gradient.setStart(start, 0);
        gradient.setFinalStop(start + span, 0);
    }
    // Both ends have the base colour, which also fills what lies beyond the gradient.
    gradient.setColorAt(0.0, m_base);
    gradient.setColorAt(0.35, m_base);
    gradient.setColorAt(0.5, m_highlight);
    gradient.setColorAt(0.65, m_base);
    gradient.setColorAt(1.0, m_base);
    // With the default odd-even rule, overlapping blocks would leave a hole.
    blocks.setFillRule(Qt::WindingFill);
    p.fillPath(blocks, gradient);
}
