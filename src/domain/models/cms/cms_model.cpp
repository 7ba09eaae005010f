#include "domain/models/cms/cms_model.h"

CmsData CmsData::fromJson(const ordered_json& o)
{
    const ordered_json& page = json::object(o, "page");
    return {json::text(page, "title"), json::text(page, "content")};
}

ordered_json CmsData::toJson() const
{
    return ordered_json {{"title", json::value(title)}, {"content", json::value(content)}};
}

CmsModel CmsModel::fromJson(const ordered_json& o)
{
    return {json::record<CmsData>(o, "data")};
}

ordered_json CmsModel::toJson() const
{
    ordered_json out = ordered_json::object();
    if (data)
        out["data"] = data->toJson();
    return out;
}
