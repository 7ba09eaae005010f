#pragma once

#include "core/themes/app_colors.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The Material icons of the client (":/assets/icons/<name>.svg", drawn black; or a bundled SVG named
// by its whole ":/" path) in any colour and
// size. Rendered pixmaps are cached by name, colour and size.
class AppIcons
{
public:
    static QPixmap pixmap(const QString& iconName, const QColor& color, int pixelSize);
    // An icon that renders sharply at whatever size a view asks for.
    static QIcon icon(const QString& iconName, const QColor& color = AppColors::black());
    static bool exists(const QString& iconName);
    static QString path(const QString& iconName);
};
