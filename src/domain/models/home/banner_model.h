#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// One slide of the home carousel. Unlike the other records, its first three fields always hold a
// value: a missing media URL is "", a missing type is "image" and anything but 1 or true is inactive.
struct BannerModel
{
    QString mediaUrl;
    QString type = QStringLiteral("image");
    bool isActive = false;
    std::optional<QString> title;
    std::optional<QString> description;
    // The slide's target link; the carousel only logs it.
    std::optional<QString> actionUrl;

    static BannerModel fromJson(const ordered_json& json);
    ordered_json toJson() const;

    // The media URL made absolute: "" stays "", "http..." stays, a relative path resolves against
    // the host root of the web service (not against its "/api/v1/" prefix).
    QString validMediaUrl() const;
    // Every type other than "image" (in any letter case) plays as a video.
    bool isImage() const;

    bool operator==(const BannerModel&) const = default;
};
