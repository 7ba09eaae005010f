/*
 * Paints a separator whose strip height follows the design scale while the line itself stays one
 * logical pixel thick; a strip 16 pixels high gets it at y = 8.
 */
#include "presentation/componants/divider_line.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"

#include <QPainter>

DividerLine::DividerLine(QWidget* parent, double heightUnits) : QWidget(parent)
{
    setObjectName(QStringLiteral("dividerLine"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setFixedHeight(this, heightUnits);
}

void DividerLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() / 2, width(), 1), AppColors::lightGrey());
}
