#include "domain/models/notification/notification_data.h"

NotificationData NotificationData::fromJson(const ordered_json& json)
{
    const ordered_json& o = json::object(json, "notification data");
    NotificationData d;
    d.body = json::text(o, "body");
    d.title = json::text(o, "title");
    d.isAccepted = json::flag(o, "is_accepted");
    return d;
}

ordered_json NotificationData::toJson() const
{
    ordered_json out = ordered_json::object();
    out["body"] = json::value(body);
    out["title"] = json::value(title);
    out["is_accepted"] = json::value(isAccepted);
    return out;
}
