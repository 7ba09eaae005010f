/*
 * Converts a content page and the reply around it, each with its own key table. A page always
 * writes its two keys, while the reply omits "data" when it holds no page.
 */
#include "domain/models/cms/cms_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kDataFields
    = json::fields<CmsData>(json::field("title", &CmsData::title), json::field("content", &CmsData::content));
constexpr auto kModelFields
    = json::fields<CmsModel>(json::field("data", &CmsModel::data, json::Write::whenPresent));
} // namespace

CmsData CmsData::fromJson(const ordered_json& o)
{
    // A page that is not an object is rejected before its keys are read.
    return kDataFields.read(json::object(o, "page"));
}

ordered_json CmsData::toJson() const
{
    return kDataFields.write(*this);
}

CmsModel CmsModel::fromJson(const ordered_json& o)
{
    return kModelFields.read(o);
}

ordered_json CmsModel::toJson() const
{
    return kModelFields.write(*this);
}
