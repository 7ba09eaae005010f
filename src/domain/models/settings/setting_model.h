#pragma once

#include "domain/models/json_read.h"

// The "settings" object of GET "settings".
struct Settings
{
    std::optional<QString> phone;
    std::optional<QString> version;
    std::optional<QString> appColor;
    std::optional<QString> bankAccountNumber;
    std::optional<QString> bankAccountName;
    std::optional<QString> bankName;

    static Settings fromJson(const ordered_json& o);
    // Writes "phone", "version" and "app_color" only; the bank fields stay out.
    ordered_json toJson() const;
};

// The body of GET "settings".
struct SettingModel
{
    std::optional<Settings> settings;

    static SettingModel fromJson(const ordered_json& o);
    ordered_json toJson() const;
};
