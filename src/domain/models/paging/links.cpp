#include "domain/models/paging/links.h"

Links Links::fromJson(const ordered_json& value)
{
    const ordered_json& o = json::object(value, "links");
    Links l;
    l.url = json::text(o, "url");
    l.label = json::text(o, "label");
    l.active = json::flag(o, "active");
    return l;
}

ordered_json Links::toJson() const
{
    ordered_json o = ordered_json::object();
    o["url"] = json::value(url);
    o["label"] = json::value(label);
    o["active"] = json::value(active);
    return o;
}
