/*
 * Looks up shared services through the locator on each call and manages the process-wide session
 * values.
 */
#include "core/utils/utiles.h"

#include "core/utils/locator.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/local/cache_helper.h"

NavigatorKey& Utiles::navigatorKey()
{
    return locator().get<NavigatorKey>();
}

DioService& Utiles::dio()
{
    return locator().get<DioService>();
}

DeviceInfoModel& Utiles::deviceInfo()
{
    // Built on the first call, then shared: initData fills the object that later callers read.
    static DeviceInfoModel info;
    return info;
}

QCoro::Task<void> Utiles::initData()
{
    co_await deviceInfo().init();
}

void Utiles::removeToken()
{
    userToken.clear();
    CacheHelper::removeData(QStringLiteral("token"));
}

void Utiles::reset()
{
    // The stored token and the device info stay untouched here.
    settingModel = {};
    userToken.clear();
    userDevice.clear();
    primaryColorValue = 0xff016241;
    pendingEnrollCode.clear();
    isEnabled = true;
}
