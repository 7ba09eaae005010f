#include "domain/models/home/categories.h"

Categories Categories::fromJson(const ordered_json& json)
{
    Categories c;
    c.id = json::integer(json, "id");
    c.name = json::text(json, "name");
    c.imageUrl = json::text(json, "image_url");
    return c;
}

ordered_json Categories::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["name"] = json::value(name);
    out["image_url"] = json::value(imageUrl);
    return out;
}
