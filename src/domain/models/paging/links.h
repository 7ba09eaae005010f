#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// One entry of the paging links of a list reply.
struct Links
{
    std::optional<QString> url;
    std::optional<QString> label;
    std::optional<bool> active;

    static Links fromJson(const ordered_json& o);
    ordered_json toJson() const;
};
