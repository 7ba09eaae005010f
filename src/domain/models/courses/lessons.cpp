#include "domain/models/courses/lessons.h"

Lessons Lessons::fromJson(const ordered_json& json)
{
    Lessons l;
    l.id = json::text(json, "id");
    l.title = json::text(json, "title");
    l.time = json::text(json, "time");
    l.sort = json::integer(json, "sort");
    l.isFree = json::flag(json, "is_free");
    return l;
}

ordered_json Lessons::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["title"] = json::value(title);
    out["time"] = json::value(time);
    out["sort"] = json::value(sort);
    out["is_free"] = json::value(isFree);
    return out;
}
