#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// One device registered to the signed-in account, as the device list gives it.
struct DeviceData
{
    std::optional<QString> id;
    std::optional<QString> ip;
    std::optional<QString> deviceType;
    std::optional<QString> os;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    // Decided by the server from the device the request came from.
    std::optional<bool> isCurrent;

    static DeviceData fromJson(const ordered_json& json);
    // All seven keys, absent fields as null.
    ordered_json toJson() const;

    // The registration day as "day/month/year" without leading zeros; the text as it came when it is
    // not an ISO 8601 date-time, and "" when there is none.
    QString formattedCreatedAt() const;

    bool operator==(const DeviceData&) const = default;
};
