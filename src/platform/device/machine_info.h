#pragma once

#include <QString>

// What the operating system says about this machine. On Windows the values are the documented
// Windows ones ("windows", "Windows <major>.<minor>", "Microsoft"); elsewhere the same fields carry
// this system's own truth.
struct MachineInfo
{
    QString os;
    QString uniqueId; // stable across runs
    QString computerName;
    QString osVersion;
    QString productName;
    QString manufacturer;

    static MachineInfo read();
    // The identifier sent for this machine: a digest of the system's own identifier, so the raw
    // value never leaves the machine (the same on every system).
    static QString vendorIdFrom(const QByteArray& systemId);
};
