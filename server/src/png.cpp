/*
 * Draws simple pictures from a path alone and returns them as PNG bytes. renderPicture splits the
 * path into kind and name, hashes both into a seed and hands it to the drawing function of that
 * kind, which derives colours and shapes from it, so the same path gives the same picture. The
 * drawing functions paint on a Canvas, later shapes over earlier ones, and pass it to encodePng.
 * The Canvas shapes and gradients write pixels through blend, which does the final clipping and
 * mixing.
 */
#include "png.h"

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace srv {

// Three bytes per pixel, starting out white. The cast comes first so that the product is computed
// in size_t and not in int.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height * 3, 255)
{ }

// Pixels outside the canvas are dropped here, so shapes may hang over the edge. alpha must lie in
// 0..1, because the mix is not clamped: black at 0.12 over white gives 255 * 0.88 = 224.4, stored
// as 224.
void Canvas::blend(int x, int y, Rgb c, double alpha)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 3];
    const auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
        return static_cast<std::uint8_t>(std::lround(under * (1.0 - alpha) + over * alpha));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
}

void Canvas::diagonalGradient(Rgb from, Rgb to)
{
    // The largest x + y, so t runs from 0 in the top left corner to 1 in the bottom right: 479 +
    // 269 = 748 for a 480 by 270 canvas. The minimum of 1 avoids dividing by zero on a single
    // pixel.
    const double span = std::max(1, m_width + m_height - 2);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const double t = (x + y) / span;
            blend(x, y,
                  Rgb { static_cast<std::uint8_t>(from.r + (to.r - from.r) * t),
                        static_cast<std::uint8_t>(from.g + (to.g - from.g) * t),
                        static_cast<std::uint8_t>(from.b + (to.b - from.b) * t) },
                  1.0);
        }
}

void Canvas::verticalGradient(Rgb from, Rgb to)
{
    for (int y = 0; y < m_height; ++y) {
        // The last row gets t = 1; a canvas one row high takes the starting colour and skips a
        // division by zero.
        const double t = m_height > 1 ? double(y) / (m_height - 1) : 0.0;
        const Rgb c { static_cast<std::uint8_t>(from.r + (to.r - from.r) * t),
                      static_cast<std::uint8_t>(from.g + (to.g - from.g) * t),
                      static_cast<std::uint8_t>(from.b + (to.b - from.b) * t) };
        for (int x = 0; x < m_width; ++x)
            blend(x, y, c, 1.0);
    }
}

// Covers x to x + w - 1 and y to y + h - 1. The loops are cut to the canvas first, so a large
// rectangle costs no steps outside it.
void Canvas::fillRect(int x, int y, int w, int h, Rgb colour, double alpha)
{
    for (int j = std::max(0, y); j < std::min(m_height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_width, x + w); ++i)
            blend(i, j, colour, alpha);
}

void Canvas::fillRoundRect(int x, int y, int w, int h, int radius, Rgb colour, double alpha)
{
    // A radius above half a side would make the opposite corners overlap.
    radius = std::min({ radius, w / 2, h / 2 });
    for (int j = std::max(0, y); j < std::min(m_height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_width, x + w); ++i) {
            // How far the pixel reaches into a corner zone, 0 between the zones. With x = 0, w =
            // 85 and radius 8, column 0 gives 8, column 7 gives 1, column 77 gives 1 and column 84
            // gives 8, so both sides round alike. The outermost pixel has 64 + 64 > 64 and stays
            // unpainted.
            const int dx
                = i < x + radius ? x + radius - i : (i >= x + w - radius ? i - (x + w - radius - 1) : 0);
            const int dy
                = j < y + radius ? y + radius - j : (j >= y + h - radius ? j - (y + h - radius - 1) : 0);
            if (dx * dx + dy * dy <= radius * radius)
                blend(i, j, colour, alpha);
        }
}

void Canvas::fillCircle(int cx, int cy, int radius, Rgb colour, double alpha)
{
    // Both ends are included, unlike in the rectangles: a circle is 2 * radius + 1 pixels wide.
    for (int j = std::max(0, cy - radius); j <= std::min(m_height - 1, cy + radius); ++j)
        for (int i = std::max(0, cx - radius); i <= std::min(m_width - 1, cx + radius); ++i)
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= radius * radius)
                blend(i, j, colour, alpha);
}

void Canvas::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb colour, double alpha)
{
    // Cross product whose sign tells on which side of the line from a to b the point lies; 0 means
    // on the line.
    const auto edge = [](int ax, int ay, int bx, int by, int px, int py) {
        return static_cast<long>(bx - ax) * (py - ay) - static_cast<long>(by - ay) * (px - ax);
    };
    const int minX = std::max(0, std::min({ x0, x1, x2 }));
    const int maxX = std::min(m_width - 1, std::max({ x0, x1, x2 }));
    const int minY = std::max(0, std::min({ y0, y1, y2 }));
    const int maxY = std::min(m_height - 1, std::max({ y0, y1, y2 }));
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const long a = edge(x0, y0, x1, y1, x, y);
            const long b = edge(x1, y1, x2, y2, x, y);
            const long c = edge(x2, y2, x0, y0, x, y);
            // Accepting both signs makes the order of the corners irrelevant, and counting 0 as
            // inside paints the edges too.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
                blend(x, y, colour, alpha);
        }
}

namespace {

// PNG stores its numbers with the high byte first.
void putU32(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts the data alone, while the checksum covers type and data, hence the joined
// body. type must point to at least four characters.
void putChunk(std::string& out, const char* type, const std::string& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putU32(out,
           static_cast<std::uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The 32-bit FNV-1a hash; the multiplication wraps on purpose. Reading unsigned characters keeps
// bytes above 127 from being sign-extended into the hash.
std::uint32_t fnv1a(std::string_view text)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Moves each channel towards 255 by the given share (0..1): 100 with 0.4 becomes 100 + 155 * 0.4 =
// 162.
Rgb lighter(Rgb c, double amount)
{
    return Rgb { static_cast<std::uint8_t>(c.r + (255 - c.r) * amount),
                 static_cast<std::uint8_t>(c.g + (255 - c.g) * amount),
                 static_cast<std::uint8_t>(c.b + (255 - c.b) * amount) };
}

const Rgb kWhite { 255, 255, 255 };

std::string courseCover(std::uint32_t seed)
{
    Canvas c(480, 270);
    const double hue = seed % 360;
    const Rgb a = hsv(hue, 0.65, 0.55);
    // fmod keeps the second hue on the colour circle: 350 + 45 becomes 35.
    const Rgb b = hsv(std::fmod(hue + 45, 360), 0.55, 0.85);
    c.diagonalGradient(a, b);
    // A few soft discs so neighbouring courses of the same hue still look different.
    for (int i = 0; i < 4; ++i) {
        // A different shift per disc gives four positions and radii (30 to 79) from one seed.
        const std::uint32_t s = seed >> (i * 5);
        c.fillCircle(static_cast<int>(s % 480), static_cast<int>((s / 7) % 270),
                     30 + static_cast<int>(s % 50), kWhite, 0.12);
    }
    // An open book under a play button.
    c.fillRoundRect(150, 150, 85, 70, 8, kWhite, 0.85);
    c.fillRoundRect(245, 150, 85, 70, 8, kWhite, 0.85);
    c.fillRect(236, 150, 8, 70, lighter(a, 0.4), 0.9);
    c.fillCircle(240, 95, 42, kWhite, 0.9);
    c.fillTriangle(226, 72, 226, 118, 264, 95, a, 1.0);
    return encodePng(c);
}

std::string avatar(std::uint32_t seed)
{
    Canvas c(128, 128);
    const Rgb bg = hsv(seed % 360, 0.45, 0.8);
    c.verticalGradient(lighter(bg, 0.3), bg);
    // Dividing by 360 first takes the part of the seed that the background hue did not use.
    const Rgb person = hsv((seed / 360) % 360, 0.35, 0.35);
    c.fillCircle(64, 48, 24, person);
    // The shoulders reach down to row 139, so the canvas edge cuts off their lower rounding.
    c.fillRoundRect(24, 80, 80, 60, 30, person);
    return encodePng(c);
}

std::string categoryIcon(std::uint32_t seed)
{
    Canvas c(128, 128);
    const Rgb bg = hsv(seed % 360, 0.55, 0.75);
    c.fillRect(0, 0, 128, 128, lighter(bg, 0.85));
    c.fillRoundRect(16, 16, 96, 96, 22, bg);
    switch (seed % 3) {
    case 0:
        c.fillCircle(64, 64, 26, kWhite, 0.9);
        break;
    case 1:
        c.fillTriangle(64, 36, 36, 90, 92, 90, kWhite, 0.9);
        break;
    default:
        c.fillRoundRect(40, 40, 48, 48, 8, kWhite, 0.9);
        break;
    }
    return encodePng(c);
}

std::string banner(std::uint32_t seed)
{
    Canvas c(800, 320);
    const double hue = seed % 360;
    c.diagonalGradient(hsv(hue, 0.7, 0.45), hsv(std::fmod(hue + 60, 360), 0.6, 0.8));
    c.fillCircle(650, 160, 120, kWhite, 0.15);
    c.fillCircle(700, 60, 60, kWhite, 0.12);
    c.fillRoundRect(60, 100, 360, 36, 18, kWhite, 0.85);
    c.fillRoundRect(60, 160, 260, 24, 12, kWhite, 0.6);
    c.fillRoundRect(60, 220, 140, 44, 22, hsv(std::fmod(hue + 180, 360), 0.6, 0.9));
    return encodePng(c);
}

} // namespace

std::string encodePng(const Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    std::string raw;
    raw.reserve(static_cast<std::size_t>(h) * (w * 3 + 1));
    const auto& px = canvas.pixels();
    for (int y = 0; y < h; ++y) {
        raw.push_back('\0'); // filter: none
        raw.append(reinterpret_cast<const char*>(&px[static_cast<std::size_t>(y) * w * 3]),
                   static_cast<std::size_t>(w) * 3);
    }
    // size goes in as the buffer's capacity, here the worst case, and comes back as the packed
    // length; without the resize below, the chunk would carry trailing zeros.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, static_cast<std::uint32_t>(w));
    putU32(header, static_cast<std::uint32_t>(h));
    // The explicit length is needed because the text holds zero bytes, at which a plain literal
    // would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", std::string());
    return out;
}

// hue must not be negative, since fmod keeps the sign; s and v lie in 0..1. For hue 120 with s = v
// = 1, c is 1, hp is 2 and x is 0, so the third branch gives pure green (0, 255, 0).
Rgb hsv(double hue, double s, double v)
{
    const double c = v * s;
    const double hp = std::fmod(hue, 360.0) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    // Raises all three channels alike so that the largest one equals v.
    const double m = v - c;
    return Rgb { static_cast<std::uint8_t>(std::lround((r + m) * 255)),
                 static_cast<std::uint8_t>(std::lround((g + m) * 255)),
                 static_cast<std::uint8_t>(std::lround((b + m) * 255)) };
}

std::optional<std::string> renderPicture(std::string_view path)
{
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos || !path.ends_with(".png"))
        return std::nullopt;
    const std::string_view kind = path.substr(0, slash);
    // The 4 is the length of ".png". For "courses/12.png" this is 14 - 7 - 1 - 4 = 2 characters,
    // "12". The slash cannot lie inside the ending, so the result does not drop below zero.
    const std::string_view name = path.substr(slash + 1, path.size() - slash - 1 - 4);
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    // Mixing the kind in keeps course 3 and category 3 from sharing a colour.
    const std::uint32_t seed = fnv1a(path) ^ (fnv1a(name) * 2654435761u);
    if (kind == "courses")
        return courseCover(seed);
    if (kind == "categories")
        return categoryIcon(seed);
    if (kind == "instructors" || kind == "avatars" || kind == "students")
        return avatar(seed);
    if (kind == "banners")
        return banner(seed);
    return std::nullopt;
}

} // namespace srv
