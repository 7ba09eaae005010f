/*
 * Awaits the shared HTTP service for each call, then lets the reply helpers reduce the answer to a
 * parsed record or to a plain success flag.
 */
#include "domain/repo/devices/device_repository.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<DeviceModel>> DeviceRepository::getDevices()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::devices);
    co_return reply::record<DeviceModel>(r, "device list");
}

QCoro::Task<bool> DeviceRepository::deleteDevice(QString id)
{
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::deleteDevice(id));
    co_return reply::ok(r);
}
