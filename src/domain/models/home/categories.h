#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>

// One course category. Its identifier is an integer, unlike a course's.
struct Categories
{
    std::optional<std::int64_t> id;
    std::optional<QString> name;
    std::optional<QString> imageUrl;

    static Categories fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Categories&) const = default;
};
