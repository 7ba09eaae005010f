/*
 * Reads and writes a page of notifications by calling the list and record readers directly, key by
 * key, without a field table.
 */
#include "domain/models/notification/notification_model.h"

NotificationModel NotificationModel::fromJson(const ordered_json& json)
{
    const ordered_json& o = json::object(json, "notification list");
    NotificationModel m;
    m.data = json::list<DataNotfiy>(o, "data");
    m.meta = json::record<Meta>(o, "meta");
    return m;
}

ordered_json NotificationModel::toJson() const
{
    ordered_json out = ordered_json::object();
    // An empty list is still written as [], and only an unset one leaves the key out.
    if (data)
        out["data"] = json::values(*data);
    if (meta)
        out["meta"] = meta->toJson();
    return out;
}
