#pragma once

#include <QFile>

// Whether the web engine's libraries are mapped into this process (Linux: /proc/self/maps).
inline bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
