#pragma once

#include "domain/models/devices/device_data.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// The body of the device list: the devices in the server's order, and the paging envelope, which
// is kept only to be written back.
struct DeviceModel
{
    std::optional<std::vector<DeviceData>> data;
    std::optional<Meta> meta;

    static DeviceModel fromJson(const ordered_json& json);
    // "data" and "meta" only when present.
    ordered_json toJson() const;
};
