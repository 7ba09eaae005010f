/*
 * Turns a window size into the shared scale state. The width selects a band of the table, the band
 * gives a layout width, and update stores their ratio along with the height divided by it.
 */
#include "core/utils/scale.h"

#include <array>
#include <cmath>

namespace ui {

namespace {
const std::array<Breakpoint, 4> kBreakpoints { {
    { QStringLiteral("MOBILE"), 0, 450, 480 },
    { QStringLiteral("TABLET"), 451, 850, 850 },
    { QStringLiteral("DESKTOP"), 851, 1920, 1400 },
    { QStringLiteral("4K"), 1921, -1, 1900 },
} };
} // namespace

const Breakpoint* breakpointFor(double width)
{
    for (const auto& b : kBreakpoints)
        if (width >= b.from && (b.to < 0 || width <= b.to))
            return &b;
    return nullptr;
}

int layoutWidthFor(double width)
{
    const Breakpoint* b = breakpointFor(width);
    return b ? b->layoutWidth : 480;
}

bool Scale::update(double windowWidth, double windowHeight)
{
    // A zero width would make the factor 0 and the division of the height meaningless, so the
    // previous values stay.
    if (windowWidth <= 0)
        return false;
    const int layout = layoutWidthFor(windowWidth);
    // A 1750 by 1000 window falls in DESKTOP: layout 1400, factor 1.25, layout height 800.
    const double factor = windowWidth / layout;
    const double height = windowHeight / factor;
    const bool changed = std::abs(factor - s_factor) > 1e-9 || layout != s_layoutWidth;
    s_factor = factor;
    s_layoutWidth = layout;
    s_layoutHeight = height;
    return changed;
}

} // namespace ui
