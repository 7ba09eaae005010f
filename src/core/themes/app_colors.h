#pragma once

#include <QColor>

// The one palette of the client (light mode only).
class AppColors
{
public:
    // Built at every call from Utiles::primaryColorValue: alpha, red, green, blue from high to low.
    static QColor primiry();
    static QColor secondary() { return QColor::fromRgba(0xff000000); }
    // Opaque unless `alpha` (0 to 255) says otherwise: shadows, veils and pressed marks are black
    // at a low alpha, texts over pictures white at a high one.
    static QColor white(int alpha = 255) { return QColor(255, 255, 255, alpha); }
    static QColor black(int alpha = 255) { return QColor(0, 0, 0, alpha); }
    static QColor grey() { return QColor::fromRgba(0xfff0f0f0); }
    static QColor lightGrey() { return QColor::fromRgba(0xffe2e0e0); }
    static QColor darkGrey() { return QColor::fromRgba(0xffb4b4b4); }
    static QColor greyText() { return QColor::fromRgba(0xff7a7a7a); }
    static QColor lightGreybackgound() { return QColor::fromRgba(0xfff9f9f9); }
    static QColor red() { return QColor::fromRgba(0xffd32f2f); }
    // The keyboard focus mark: a ring in the primary colour lined with a white halo, so that it shows
    // on white cards and on primary-coloured buttons alike.
    static QColor focusRing() { return primiry(); }
    static QColor focusHalo() { return white(); }

    // The toolkit's grey shades used by placeholders, hints and near-black texts (grey 50 ... grey 900).
    static QColor greyShade(int shade);

    // The page behind the course lists.
    static QColor lavender() { return QColor::fromRgbF(0.961f, 0.953f, 1.0f); }
    // The app bar of the account pages.
    static QColor barBackground() { return QColor::fromRgbF(0.976f, 0.976f, 0.976f); }
    // A white control under the pointer and pressed (the dialog's answers).
    static QColor hoveredSurface() { return QColor(248, 248, 248); }
    static QColor pressedSurface() { return QColor(235, 235, 235); }
    // A round button laid over a picture: see-through white at rest, greyer under the pointer and
    // pressed.
    static QColor glass() { return white(178); }
    static QColor hoveredGlass() { return QColor(245, 245, 245, 204); }
    static QColor pressedGlass() { return QColor(225, 225, 225, 204); }
};

// The toolkit's accent colours (the 600 shades unless named otherwise), for what is coloured by
// kind rather than by the theme: the icons of the profile menu, the information box, rating stars.
class AccentColors
{
public:
    static QColor blue() { return QColor::fromRgba(0xff1e88e5); }
    static QColor lightBlue() { return QColor::fromRgba(0xffe3f2fd); } // blue 50
    static QColor darkBlue() { return QColor::fromRgba(0xff1565c0); } // blue 800
    static QColor green() { return QColor::fromRgba(0xff43a047); }
    static QColor purple() { return QColor::fromRgba(0xff8e24aa); }
    static QColor orange() { return QColor::fromRgba(0xfffb8c00); }
    static QColor teal() { return QColor::fromRgba(0xff00897b); }
    static QColor indigo() { return QColor::fromRgba(0xff3949ab); }
    static QColor blueGrey() { return QColor::fromRgba(0xff546e7a); }
    static QColor cyan() { return QColor::fromRgba(0xff00acc1); }
    static QColor deepPurple() { return QColor::fromRgba(0xff5e35b1); }
    static QColor brown() { return QColor::fromRgba(0xff6d4c41); }
    static QColor amber() { return QColor::fromRgba(0xffffc107); } // amber 500
    // The state of a payment: done (green 500), waiting (orange 500), refused (red 500).
    static QColor statusGreen() { return QColor::fromRgba(0xff4caf50); }
    static QColor statusOrange() { return QColor::fromRgba(0xffff9800); }
    static QColor statusRed() { return QColor::fromRgba(0xfff44336); }
};
