#pragma once

#include "domain/models/device/device_info_model.h"
#include "domain/models/settings/setting_model.h"

#include <QCoro/QCoroTask>
#include <QString>

class DioService;
class NavigatorKey;

enum class AppMode { light };

// Process-wide values and accessors shared by the whole client.
class Utiles
{
public:
    static NavigatorKey& navigatorKey();
    static DioService& dio();

    static constexpr AppMode appMode = AppMode::light;
    static inline SettingModel settingModel {};
    static DeviceInfoModel& deviceInfo();
    // The sign-in token in memory; "" when nobody is signed in.
    static inline QString userToken {};
    static inline QString userDevice {};
    // The primary colour as ARGB bytes from high to low.
    static inline qint64 primaryColorValue = 0xff016241;
    // The code of an access-course link that arrived while nobody was signed in.
    static inline QString pendingEnrollCode {};
    // The server's feature switch; the commercial parts show while it is true.
    static inline bool isEnabled = true;

    static QCoro::Task<void> initData();
    // Signs out locally: clears the token in memory and in the store.
    static void removeToken();

    // Back to the start values (tests).
    static void reset();
};
