#pragma once

#include "domain/models/settings/setting_model.h"
#include "domain/requests/contact_us_dto.h"

#include <QCoro/QCoroTask>

// Start-up calls (server settings, the feature switch, the device registration) and the contact
// form.
class GeneralRepo
{
public:
    // GET "settings".
    static QCoro::Task<std::optional<SettingModel>> getSetting();
    // GET "is-enabled": "is_enabled", or true when the key is absent or null; nothing on failure
    // (or a non-boolean value), so the caller leaves the switch as it was.
    static QCoro::Task<std::optional<bool>> isEnanbeld();
    // POST "devices" as a multipart form with this machine's description; yields the "id" text. A
    // reply without a plain "id" text fails with the failure snack.
    static QCoro::Task<std::optional<QString>> getId();
    // POST "contact-us" with the five texts as a form, under the loading overlay; yields the reply's
    // status code, nothing when the call failed.
    static QCoro::Task<std::optional<int>> contactUs(ContactUsDto dto);
};
