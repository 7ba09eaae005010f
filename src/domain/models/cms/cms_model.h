#pragma once

#include "domain/models/json_read.h"

#include <optional>

// One content page of the academy: its title and its body as HTML.
struct CmsData
{
    std::optional<QString> title;
    std::optional<QString> content;

    // Throws JsonTypeError when a value has another type.
    static CmsData fromJson(const ordered_json& o);
    // Both keys, nulls included.
    ordered_json toJson() const;

    bool operator==(const CmsData&) const = default;
};

// The reply of a content page: the page under "data", when there is one.
struct CmsModel
{
    std::optional<CmsData> data;

    static CmsModel fromJson(const ordered_json& o);
    // "data" only when present.
    ordered_json toJson() const;

    bool operator==(const CmsModel&) const = default;
};
