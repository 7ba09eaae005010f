/*
 * Converts the settings reply and the object nested in it, each through its own field table.
 * SettingModel reads the outer body, and its "settings" row leads on to Settings::fromJson.
 * Writing is narrower than reading, so a round trip does not keep every field.
 */
#include "domain/models/settings/setting_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

// The bank fields are read but never written back; "is_bank_enabled" is read for its type only.
constexpr auto kSettingsFields = json::fields<Settings>(
    json::field("phone", &Settings::phone), json::field("version", &Settings::version),
    json::field("app_color", &Settings::appColor), json::checked<QString>("is_bank_enabled"),
    json::field("bank_account_number", &Settings::bankAccountNumber, Write::never),
    json::field("bank_account_name", &Settings::bankAccountName, Write::never),
    json::field("bank_name", &Settings::bankName, Write::never));
// An absent or null "settings" is no error: the model is then empty and writes {}.
constexpr auto kModelFields
    = json::fields<SettingModel>(json::field("settings", &SettingModel::settings, Write::whenPresent));
} // namespace

Settings Settings::fromJson(const ordered_json& o)
{
    // Expects o to be an object already; json::record checks that on the way here from
    // SettingModel.
    return kSettingsFields.read(o);
}

ordered_json Settings::toJson() const
{
    return kSettingsFields.write(*this);
}

SettingModel SettingModel::fromJson(const ordered_json& o)
{
    return kModelFields.read(json::object(o, "settings body"));
}

ordered_json SettingModel::toJson() const
{
    return kModelFields.write(*this);
}
