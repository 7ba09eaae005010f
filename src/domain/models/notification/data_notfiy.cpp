#include "domain/models/notification/data_notfiy.h"

DataNotfiy DataNotfiy::fromJson(const ordered_json& json)
{
    const ordered_json& o = json::object(json, "notification");
    DataNotfiy n;
    n.id = json::text(o, "id");
    if (auto it = o.find("read_at"); it != o.end())
        n.readAt = *it;
    n.createdAt = json::text(o, "created_at");
    n.data = json::record<NotificationData>(o, "data");
    return n;
}

ordered_json DataNotfiy::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["read_at"] = readAt;
    out["created_at"] = json::value(createdAt);
    if (data)
        out["data"] = data->toJson();
    return out;
}
