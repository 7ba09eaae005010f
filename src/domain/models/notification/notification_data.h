#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// What a notification says.
struct NotificationData
{
    std::optional<QString> body;
    std::optional<QString> title;
    // False marks the card with the secondary colour instead of the primary one.
    std::optional<bool> isAccepted;

    static NotificationData fromJson(const ordered_json& json);
    // All three keys, absent fields as null.
    ordered_json toJson() const;

    bool operator==(const NotificationData&) const = default;
};
