#include "domain/models/settings/setting_model.h"

Settings Settings::fromJson(const ordered_json& o)
{
    Settings s;
    s.phone = json::text(o, "phone");
    s.version = json::text(o, "version");
    s.appColor = json::text(o, "app_color");
    json::text(o, "is_bank_enabled"); // read for its type only
    s.bankAccountNumber = json::text(o, "bank_account_number");
    s.bankAccountName = json::text(o, "bank_account_name");
    s.bankName = json::text(o, "bank_name");
    return s;
}

ordered_json Settings::toJson() const
{
    ordered_json o;
    o["phone"] = json::value(phone);
    o["version"] = json::value(version);
    o["app_color"] = json::value(appColor);
    return o;
}

SettingModel SettingModel::fromJson(const ordered_json& o)
{
    SettingModel m;
    m.settings = json::record<Settings>(json::object(o, "settings body"), "settings");
    return m;
}

ordered_json SettingModel::toJson() const
{
    ordered_json o = ordered_json::object();
    if (settings)
        o["settings"] = settings->toJson();
    return o;
}
