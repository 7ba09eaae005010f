/*
 * Reads and writes the device list body key by key, without a field table.
 */
#include "domain/models/devices/device_model.h"

DeviceModel DeviceModel::fromJson(const ordered_json& json)
{
    const ordered_json& o = json::object(json, "device list");
    DeviceModel m;
    m.data = json::list<DeviceData>(o, "data");
    m.meta = json::record<Meta>(o, "meta");
    return m;
}

ordered_json DeviceModel::toJson() const
{
    // Made an object explicitly: a default ordered_json is null, and would stay so with both parts
    // absent.
    ordered_json out = ordered_json::object();
    if (data)
        out["data"] = json::values(*data);
    if (meta)
        out["meta"] = meta->toJson();
    return out;
}
