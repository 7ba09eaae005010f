#pragma once

#include <QFile>

#include <malloc.h>
#include <unistd.h>

// Whether the web engine's libraries are mapped into this process (Linux: /proc/self/maps).
inline bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Resident memory in MB after handing freed heap back to the system, so the figure counts what is
// held (Linux: /proc/self/statm).
inline double residentMegabytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}
