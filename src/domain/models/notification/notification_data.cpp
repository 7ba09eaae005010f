/*
 * Converts the text part of a notification to and from JSON through one field table. Absent and
 * null both read as empty and are written as null, so a missing key reappears.
 */
#include "domain/models/notification/notification_data.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<NotificationData>(
    json::field("body", &NotificationData::body), json::field("title", &NotificationData::title),
    json::field("is_accepted", &NotificationData::isAccepted));
} // namespace

NotificationData NotificationData::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "notification data"));
}

ordered_json NotificationData::toJson() const
{
    return kFields.write(*this);
}
