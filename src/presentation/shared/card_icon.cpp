/*
 * Fetches a tinted icon by name from AppIcons on each paint and draws it in the largest centred
 * square of a fixed-size widget.
 */
#include "presentation/shared/card_icon.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"

#include <QPainter>

CardIcon::CardIcon(const QString& iconName, const QColor& color, double sizeUnits, QWidget* parent)
    : QWidget(parent), m_icon(iconName), m_color(color)
{
    setObjectName(iconName + QStringLiteral("Icon"));
    ui::setFixedSize(this, sizeUnits, sizeUnits);
}

CardIcon* CardIcon::star(double sizeUnits, QWidget* parent)
{
    return new CardIcon(QStringLiteral("star"), AccentColors::amber(), sizeUnits, parent);
}

void CardIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = qMin(width(), height());
    // The pixmap is requested in device pixels: a side of 14 at a ratio of 2 asks for 28, drawn
    // into 14 logical pixels.
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                 AppIcons::pixmap(m_icon, m_color, qRound(side * devicePixelRatioF())));
}
