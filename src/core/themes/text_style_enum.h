/*
 * Turns a text style kind into its size and weight, and a plain weight number into QFont's type.
 */
#pragma once

#include <QFont>

// The text style kinds of CustomText, in this order.
enum class TextStyleEnum { normal, large, caption, title };

struct TextStyleSpec
{
    qreal size;
    int weight; // 100..900
};

inline TextStyleSpec textStyleOf(TextStyleEnum kind)
{
    switch (kind) {
    case TextStyleEnum::large:
        return { 25, 500 };
    case TextStyleEnum::caption:
        return { 12, 300 };
    case TextStyleEnum::title:
        return { 20, 600 };
    // Leaves the switch, so the return below also serves a value outside the enumeration.
    case TextStyleEnum::normal:
        break;
    }
    return { 17, 500 };
}

inline QFont::Weight toQFontWeight(int weight)
{
    // 0 becomes 100 and 950 becomes 900.
    return QFont::Weight(qBound(100, weight, 900));
}
