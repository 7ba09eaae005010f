#include "domain/models/home/banner_model.h"

#include "configration.h"
#include "domain/models/json_fields.h"

namespace {
// Only the number 1 and `true` switch a slide on; "1" as text, 0 and anything else leave it off.
bool activeValue(const ordered_json& json, const char* key)
{
    auto it = json.find(key);
    if (it == json.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() == 1;
    if (it->is_number_integer())
        return it->get<std::int64_t>() == 1;
    return false;
}

// "media_url" and "type" keep their defaults ("" and "image") when absent or null.
constexpr auto kFields = json::fields<BannerModel>(
    json::field("media_url", &BannerModel::mediaUrl), json::field("type", &BannerModel::type),
    json::field("is_active", &BannerModel::isActive, &activeValue), json::field("title", &BannerModel::title),
    json::field("description", &BannerModel::description),
    json::field("action_url", &BannerModel::actionUrl));
} // namespace

BannerModel BannerModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json BannerModel::toJson() const
{
    return kFields.write(*this);
}

QString BannerModel::validMediaUrl() const
{
    return AppConfiguration::mediaUrl(mediaUrl);
}

bool BannerModel::isImage() const
{
    return type.toLower() == QLatin1String("image");
}
