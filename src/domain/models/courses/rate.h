#pragma once

#include "domain/models/json_read.h"

#include <cstdint>
#include <optional>

// The rating breakdown of a course. All six keys are written back, nulls included.
struct Rate
{
    std::optional<std::int64_t> fiveStarsCount;
    std::optional<std::int64_t> fourStarsCount;
    std::optional<std::int64_t> threeStarsCount;
    std::optional<std::int64_t> twoStarsCount;
    std::optional<std::int64_t> oneStarsCount;
    std::optional<Number> avgRate;

    static Rate fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Rate&) const = default;
};
