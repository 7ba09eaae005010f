#pragma once

#include "domain/models/devices/device_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The devices registered to the signed-in account. Failed calls have already been shown by the
// HTTP service; these operations show nothing themselves.
class DeviceRepository
{
public:
    // GET "devices": the list read from the whole body; nothing when the call failed or the body
    // cannot be read.
    static QCoro::Task<std::optional<DeviceModel>> getDevices();
    // DELETE "devices/{id}" under the loading overlay: whether the server removed it.
    static QCoro::Task<bool> deleteDevice(QString id);
};
