/*
 * Paints a white rounded card over a layered shadow, inset so that there is room for the shadow.
 * The widget's paintEvent() only passes its rect, radius and border to the static paint().
 */
#include "presentation/shared/raised_card.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QPainter>

RaisedCard::RaisedCard(double radiusUnits, QWidget* parent) : QWidget(parent), m_radius(radiusUnits) { }

void RaisedCard::paint(QPainter& p, const QRectF& outer, double radiusUnits, const QColor& border)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = ui::dpf(shadowUnits);
    const QRectF card = outer.adjusted(inset, inset, -inset, -inset);
    const double radius = ui::dpf(radiusUnits);
    // A few widening, fading outlines offset slightly downwards read as a soft shadow.
    p.setPen(Qt::NoPen);
    // Widest first: with an inset of 3, grow runs 3, 2, 1, so the layers overlap most near the
    // card, which then covers their middle.
    for (int i = 3; i >= 1; --i) {
        const double grow = i * inset / 3;
        p.setBrush(AppColors::black(7));
        p.drawRoundedRect(card.adjusted(-grow, -grow + inset / 2, grow, grow + inset / 2), radius + grow,
                          radius + grow);
    }
    p.setBrush(AppColors::white());
    // A default QColor is invalid, so the pen stays off and no border is drawn.
    if (border.isValid())
        p.setPen(QPen(border, qMax(1.0, ui::dpf(1))));
    p.drawRoundedRect(card, radius, radius);
    p.restore();
}

void RaisedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_radius, m_border);
}
