#pragma once

// The device class; the desktop client only ever is a desktop.
enum class DeviceType { desktop };

inline const char* deviceTypeName(DeviceType)
{
    return "desktop";
}
