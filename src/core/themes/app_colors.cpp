/*
 * Unpacks the primary colour from a configured number and looks up the greys by shade.
 */
#include "core/themes/app_colors.h"

#include "core/utils/utiles.h"

QColor AppColors::primiry()
{
    // The mask keeps the low 32 bits before narrowing, with alpha in the top byte as fromRgba
    // expects.
    return QColor::fromRgba(QRgb(quint32(Utiles::primaryColorValue & 0xffffffff)));
}

QColor AppColors::greyShade(int shade)
{
    switch (shade) {
    case 50:
        return QColor::fromRgba(0xfffafafa);
    case 100:
        return QColor::fromRgba(0xfff5f5f5);
    case 200:
        return QColor::fromRgba(0xffeeeeee);
    case 300:
        return QColor::fromRgba(0xffe0e0e0);
    case 400:
        return QColor::fromRgba(0xffbdbdbd);
    case 600:
        return QColor::fromRgba(0xff757575);
    case 700:
        return QColor::fromRgba(0xff616161);
    case 800:
        return QColor::fromRgba(0xff424242);
    case 900:
        return QColor::fromRgba(0xff212121);
    // Shade 500 has no case of its own and lands here, as does any unlisted number.
    default:
        return QColor::fromRgba(0xff9e9e9e);
    }
}
