#pragma once

#include "domain/models/json_read.h"
#include "domain/models/notification/notification_data.h"

#include <QString>

#include <optional>

// One notification addressed to the signed-in user.
struct DataNotfiy
{
    // Names the notification in its delete path.
    std::optional<QString> id;
    // Whatever the server sent (a date-time text or null), kept only to be written back.
    ordered_json readAt;
    // Shown exactly as it came.
    std::optional<QString> createdAt;
    std::optional<NotificationData> data;

    static DataNotfiy fromJson(const ordered_json& json);
    // "id", "read_at" and "created_at" always (null when absent); "data" only when present.
    ordered_json toJson() const;

    bool operator==(const DataNotfiy&) const = default;
};
