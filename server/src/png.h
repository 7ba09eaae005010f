#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace srv {

struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
};

// A small RGB raster with the few shapes the generated pictures use.
class Canvas
{
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    void diagonalGradient(Rgb from, Rgb to);
    void verticalGradient(Rgb from, Rgb to);
    void fillRect(int x, int y, int w, int h, Rgb colour, double alpha = 1.0);
    void fillRoundRect(int x, int y, int w, int h, int radius, Rgb colour, double alpha = 1.0);
    void fillCircle(int cx, int cy, int radius, Rgb colour, double alpha = 1.0);
    void fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb colour, double alpha = 1.0);

private:
    void blend(int x, int y, Rgb colour, double alpha);

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

std::string encodePng(const Canvas& canvas);

Rgb hsv(double hue, double saturation, double value);

// Renders the picture for a generated media path such as "courses/12.png"; nothing when the path
// names no kind of picture this server draws.
std::optional<std::string> renderPicture(std::string_view path);

} // namespace srv
