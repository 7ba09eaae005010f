#pragma once

#include "domain/models/courses/lessons.h"
#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One section of a course's outline. Lessons keep the server's array order; nothing re-sorts them.
struct Sections
{
    std::optional<QString> title;
    std::optional<std::int64_t> sort;
    std::optional<std::vector<Lessons>> lessons;

    static Sections fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Sections&) const = default;
};
