/*
 * Draws a ring whose arc comes either from a set value or from the clock. Setting a value, showing
 * and hiding all go through updateTimer, which keeps a repaint timer only while the ring is
 * visible and has no value. The timer just asks for repaints: the spinning arc is computed from
 * the time since construction, so late frames do not slow it.
 */
#include "presentation/componants/circular_progress_indicator.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QDateTime>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("circularProgress"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setDiameter(m_diameter, m_stroke);
    m_startMs = QDateTime::currentMSecsSinceEpoch();
}

void CircularProgressIndicator::setValue(std::optional<double> value)
{
    if (value)
        value = qBound(0.0, *value, 1.0);
    // Stored before updateTimer, which reads it to decide whether the ring still spins.
    m_value = value;
    updateTimer();
    update();
}

void CircularProgressIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CircularProgressIndicator::setDiameter(double units, double stroke)
{
    m_diameter = units;
    m_stroke = stroke;
    ui::setFixedSize(this, units, units);
}

QSize CircularProgressIndicator::sizeHint() const
{
    return { ui::dp(m_diameter), ui::dp(m_diameter) };
}

void CircularProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void CircularProgressIndicator::updateTimer()
{
    // Only a visible spinning ring needs frames.
    const bool needed = isVisible() && !m_value;
    // m_timer is 0 while no timer runs, so repeated calls do not start a second one.
    if (needed && !m_timer)
        m_timer = startTimer(16);
    else if (!needed && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void CircularProgressIndicator::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        update();
}

void CircularProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double stroke = qMax(1.0, ui::dpf(m_stroke));
    // Half of the pen lies outside the line it follows, so the circle is one stroke smaller: 36
    // wide with a stroke of 4 gives a circle from 2 to 34, whose outer edge reaches 0 and 36.
    const double side = qMin(width(), height()) - stroke;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor color = m_color.value_or(AppColors::primiry());
    QPen pen(color, stroke, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    // Angles in 1/16 degree; 90° is 12 o'clock. A right-to-left window fills anticlockwise.
    const int dir = layoutDirection() == Qt::RightToLeft ? 1 : -1;
    if (m_value) {
        QColor track = color;
        track.setAlphaF(0.2f);
        p.setPen(QPen(track, stroke));
        p.drawEllipse(r);
        p.setPen(pen);
        // From left to right a value of 0.25 gives -1440 sixteenths, 90° clockwise, ending at 3
        // o'clock.
        p.drawArc(r, 90 * 16, int(dir * 360 * 16 * *m_value));
    } else {
        const double t = double((QDateTime::currentMSecsSinceEpoch() - m_startMs) % 1333) / 1333.0;
        // The arc grows from 40° at t = 0 to 270° at t = 0.5 and shrinks back towards 40° as t
        // nears 1.
        const double sweep = 40 + 230 * (0.5 - 0.5 * std::cos(2 * M_PI * t));
        const double start = 90 - 360 * t * 1.5;
        p.drawArc(r, int(start * 16), int(-sweep * 16));
    }
}
