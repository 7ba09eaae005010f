#include "domain/models/courses/sections.h"

Sections Sections::fromJson(const ordered_json& json)
{
    Sections s;
    s.title = json::text(json, "title");
    s.sort = json::integer(json, "sort");
    s.lessons = json::list<Lessons>(json, "lessons");
    return s;
}

ordered_json Sections::toJson() const
{
    ordered_json out = ordered_json::object();
    out["title"] = json::value(title);
    out["sort"] = json::value(sort);
    if (lessons)
        out["lessons"] = json::values(*lessons);
    return out;
}
