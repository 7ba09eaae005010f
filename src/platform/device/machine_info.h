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
};
