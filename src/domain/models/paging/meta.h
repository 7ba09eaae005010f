#pragma once

#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The "meta" part of a list reply. The paging itself never reads it: pages are asked for until
// one comes back empty.
struct Meta
{
    std::optional<std::int64_t> currentPage;
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> lastPage;
    std::optional<std::vector<Links>> links;
    std::optional<QString> path;
    std::optional<std::int64_t> perPage;
    std::optional<std::int64_t> to;
    std::optional<std::int64_t> total;

    static Meta fromJson(const ordered_json& o);
    // All keys in order, nulls included; "links" only when there are links.
    ordered_json toJson() const;
};
