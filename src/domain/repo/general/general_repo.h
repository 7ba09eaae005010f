#pragma once

#include "domain/models/settings/setting_model.h"

#include <QCoro/QCoroTask>

// Start-up calls: server settings, the feature switch and the device registration.
class GeneralRepo
{
public:
    // GET "settings"; on success the model is also kept in Utiles::settingModel.
    static QCoro::Task<std::optional<SettingModel>> getSetting();
    // GET "is-enabled". On success sets Utiles::isEnabled to "is_enabled", or to true when the key is
    // absent or null, and yields that value; on failure (or a non-boolean value) yields nothing and
    // leaves the switch as it was.
    static QCoro::Task<std::optional<bool>> isEnanbeld();
    // POST "devices" as a multipart form with this machine's description; yields the "id" text.
    static QCoro::Task<std::optional<QString>> getId();
};
