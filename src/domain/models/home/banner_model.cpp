#include "domain/models/home/banner_model.h"

#include "configration.h"

namespace {
// Only the number 1 and `true` switch a slide on; "1" as text, 0 and anything else leave it off.
bool activeValue(const ordered_json& json)
{
    auto it = json.find("is_active");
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
} // namespace

BannerModel BannerModel::fromJson(const ordered_json& json)
{
    BannerModel b;
    b.mediaUrl = json::text(json, "media_url").value_or(QString());
    b.type = json::text(json, "type").value_or(QStringLiteral("image"));
    b.isActive = activeValue(json);
    b.title = json::text(json, "title");
    b.description = json::text(json, "description");
    b.actionUrl = json::text(json, "action_url");
    return b;
}

ordered_json BannerModel::toJson() const
{
    ordered_json out = ordered_json::object();
    out["media_url"] = mediaUrl.toStdString();
    out["type"] = type.toStdString();
    out["is_active"] = isActive;
    out["title"] = json::value(title);
    out["description"] = json::value(description);
    out["action_url"] = json::value(actionUrl);
    return out;
}

QString BannerModel::validMediaUrl() const
{
    return AppConfiguration::mediaUrl(mediaUrl);
}

bool BannerModel::isImage() const
{
    return type.toLower() == QLatin1String("image");
}
