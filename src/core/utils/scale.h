#pragma once

#include <QString>

// Responsive scaling: the window width picks a breakpoint, the breakpoint picks the width at which
// every route is laid out, and one factor scales that layout to the real window width.
namespace ui {

struct Breakpoint
{
    QString name;
    int from;
    int to; // -1: unbounded
    int layoutWidth;
};

// "MOBILE" 0-450 -> 480, "TABLET" 451-850 -> 850, "DESKTOP" 851-1920 -> 1400, "4K" 1921+ -> 1900.
const Breakpoint* breakpointFor(double windowWidth);
// The layout width for a window width; 480 when no breakpoint applies.
int layoutWidthFor(double windowWidth);

class Scale
{
public:
    static double factor() { return s_factor; }
    static int layoutWidth() { return s_layoutWidth; }
    // The width of the window that the routes see, in layout units.
    static double layoutHeight() { return s_layoutHeight; }
    // Sets the factor from the window size; returns true when it changed.
    static bool update(double windowWidth, double windowHeight);

private:
    static inline double s_factor = 1.0;
    static inline int s_layoutWidth = 1400;
    static inline double s_layoutHeight = 900;
};

// A design size in layout units, in device-independent pixels of the window.
inline int dp(double units)
{
    const double v = units * Scale::factor();
    return int(v >= 0 ? v + 0.5 : v - 0.5);
}
inline double dpf(double units)
{
    return units * Scale::factor();
}

} // namespace ui
