/*
 * Collects the names, versions and identifier of this computer from Qt's system queries, with the
 * Windows branch setting its own values. read() fills a fresh MachineInfo on each call and passes
 * the system's identifier through vendorIdFrom.
 */
#include "platform/device/machine_info.h"

#include <QCryptographicHash>
#include <QOperatingSystemVersion>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString MachineInfo::vendorIdFrom(const QByteArray& systemId)
{
    // SHA-256 gives 64 hexadecimal digits; the first 32 are kept, which is 16 bytes of the digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(systemId, QCryptographicHash::Sha256).toHex().left(32));
}

MachineInfo MachineInfo::read()
{
    MachineInfo info;
    QByteArray id = QSysInfo::machineUniqueId();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().toUtf8() + QSysInfo::kernelVersion().toUtf8();
    info.uniqueId = vendorIdFrom(id);
    info.computerName = QSysInfo::machineHostName();
    info.productName = QSysInfo::prettyProductName();
#ifdef Q_OS_WIN
    info.os = QStringLiteral("windows");
    const auto v = QOperatingSystemVersion::current();
    info.osVersion = QStringLiteral("Windows %1.%2").arg(v.majorVersion()).arg(v.minorVersion());
    info.manufacturer = QStringLiteral("Microsoft");
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // `size` goes in as the buffer's capacity and comes back as the length; on failure the name
    // set above stays.
    if (GetComputerNameW(name, &size))
        info.computerName = QString::fromWCharArray(name, int(size));
#else
    info.os = QSysInfo::productType();
    info.osVersion = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    info.manufacturer = QSysInfo::productType();
#endif
    return info;
}
