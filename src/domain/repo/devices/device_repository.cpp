#include "domain/repo/devices/device_repository.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDeviceRepo, "academy.repo.devices")

QCoro::Task<std::optional<DeviceModel>> DeviceRepository::getDevices()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("devices"));
    if (r.error || !r.response)
        co_return std::nullopt;
    try {
        co_return DeviceModel::fromJson(r.response->data);
    } catch (const std::exception& e) {
        // JsonTypeError and nlohmann's own errors alike: a list we cannot read counts as a failed call.
        qCWarning(lcDeviceRepo) << "device list cannot be read:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> DeviceRepository::deleteDevice(QString id)
{
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::deleteDevice(id));
    co_return !r.error && r.response.has_value();
}
