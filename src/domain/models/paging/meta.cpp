#include "domain/models/paging/meta.h"

Meta Meta::fromJson(const ordered_json& value)
{
    const ordered_json& o = json::object(value, "meta");
    Meta m;
    m.currentPage = json::integer(o, "current_page");
    m.from = json::integer(o, "from");
    m.lastPage = json::integer(o, "last_page");
    m.links = json::list<Links>(o, "links");
    m.path = json::text(o, "path");
    m.perPage = json::integer(o, "per_page");
    m.to = json::integer(o, "to");
    m.total = json::integer(o, "total");
    return m;
}

ordered_json Meta::toJson() const
{
    ordered_json o = ordered_json::object();
    o["current_page"] = json::value(currentPage);
    o["from"] = json::value(from);
    o["last_page"] = json::value(lastPage);
    if (links)
        o["links"] = json::values(*links);
    o["path"] = json::value(path);
    o["per_page"] = json::value(perPage);
    o["to"] = json::value(to);
    o["total"] = json::value(total);
    return o;
}
