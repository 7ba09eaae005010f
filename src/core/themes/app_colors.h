#pragma once

#include <QColor>

// The one palette of the client (light mode only).
class AppColors
{
public:
    // Built at every call from Utiles::primaryColorValue: alpha, red, green, blue from high to low.
    static QColor primiry();
    static QColor secondary() { return QColor::fromRgba(0xff000000); }
    static QColor white() { return QColor(Qt::white); }
    static QColor black() { return QColor(Qt::black); }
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

    // The toolkit's grey shades used by placeholders and hints (grey 100 ... grey 600).
    static QColor greyShade(int shade);
};
