/*
 * Paints a filled rounded rectangle behind its children, with an optional thin border, and offers
 * a ready-made square tile with a centred icon.
 */
#include "presentation/componants/rounded_box.h"

#include "presentation/app/ui_scale.h"
#include "presentation/screens/auth/icon_view.h"

#include <QPainter>
#include <QVBoxLayout>

RoundedBox::RoundedBox(const QColor& fill, double radius, QWidget* parent, const QColor& border)
    : QWidget(parent), m_fill(fill), m_radius(radius), m_border(border)
{ }

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(m_radius);
    // An invalid colour means no border, and the fill then reaches the widget's edges.
    if (m_border.isValid()) {
        p.setPen(QPen(m_border, 1));
        p.setBrush(m_fill);
        // The one-pixel pen is centred on the outline; without the half-pixel inset its outer half
        // would fall outside the widget and be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), r, r);
}

RoundedBox* RoundedBox::iconTile(const QString& iconName, const QColor& fill, const QColor& ink, double side,
                                 double iconSize, double radius, QWidget* parent)
{
    auto* tile = new RoundedBox(fill, radius, parent);
    ui::setFixedSize(tile, side, side);
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconView(iconName, ink, iconSize, tile), 0, Qt::AlignCenter);
    return tile;
}
