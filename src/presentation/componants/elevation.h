#pragma once

#include "core/themes/app_colors.h"
#include "core/utils/scale.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

// A soft shadow under a rounded card of the given elevation (design units), drawn as a few
// widening translucent layers; the card itself is painted afterwards by the caller.
inline void paintElevation(QPainter& p, const QRectF& card, double radius, double elevation)
{
    if (elevation <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int layers = qBound(2, int(elevation * 1.5), 10);
    const double spread = dpf(elevation) * 0.9;
    const double drop = dpf(elevation) * 0.45;
    for (int i = layers; i >= 1; --i) {
        const double grow = spread * i / layers;
        QPainterPath path;
        path.addRoundedRect(card.adjusted(-grow, -grow + drop, grow, grow + drop), radius + grow,
                            radius + grow);
        p.setBrush(AppColors::black(qBound(2, int(38.0 / layers), 40)));
        p.drawPath(path);
    }
    p.restore();
}

} // namespace ui
