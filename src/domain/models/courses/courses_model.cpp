#include "domain/models/courses/courses_model.h"

CoursesModel CoursesModel::fromJson(const ordered_json& json)
{
    CoursesModel m;
    m.data = json::list<Course>(json, "data");
    m.links = json::record<Links>(json, "links");
    m.meta = json::record<Meta>(json, "meta");
    return m;
}

ordered_json CoursesModel::toJson() const
{
    ordered_json out = ordered_json::object();
    if (data)
        out["data"] = json::values(*data);
    if (links)
        out["links"] = links->toJson();
    if (meta)
        out["meta"] = meta->toJson();
    return out;
}
