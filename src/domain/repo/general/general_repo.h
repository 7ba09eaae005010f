#pragma once

#include "domain/models/settings/setting_model.h"
#include "domain/requests/contact_us_dto.h"

#include <QCoro/QCoroTask>

// Start-up calls (server settings, the feature switch, the device registration) and the contact
// form.
class GeneralRepo
{
public:
    // GET "settings"; on success the model is also kept in Utiles::settingModel.
    static QCoro::Task<std::optional<SettingModel>> getSetting();
    // GET "is-enabled". On success sets Utiles::isEnabled to "is_enabled", or to true when the key is
    // absent or null, and yields that value; on failure (or a non-boolean value) yields nothing and
    // leaves the switch as it was.
    static QCoro::Task<std::optional<bool>> isEnanbeld();
    // POST "devices" as a multipart form with this machine's description; yields the "id" text. A
    // reply without a plain "id" text fails with the failure snack.
    static QCoro::Task<std::optional<QString>> getId();
    // POST "contact-us" with the five texts as a form, under the loading overlay; yields the reply's
    // status code, nothing when the call failed.
    static QCoro::Task<std::optional<int>> contactUs(ContactUsDto dto);
};
