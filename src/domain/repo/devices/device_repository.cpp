#include "domain/repo/devices/device_repository.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_record.h"

Q_LOGGING_CATEGORY(lcDeviceRepo, "academy.repo.devices")

QCoro::Task<std::optional<DeviceModel>> DeviceRepository::getDevices()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("devices"));
    co_return readRecord<DeviceModel>(r, "device list", lcDeviceRepo());
}

QCoro::Task<bool> DeviceRepository::deleteDevice(QString id)
{
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::deleteDevice(id));
    co_return !r.error && r.response.has_value();
}
