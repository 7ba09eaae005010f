#pragma once

#include "domain/models/devices/device_data.h"
#include "domain/models/paging/list_with_meta.h"

// The body of the device list.
using DeviceModel = ListWithMeta<DeviceData>;
