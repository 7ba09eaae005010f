#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>

// One entry of a section's outline; the lesson's content is a record of its own.
struct Lessons
{
    std::optional<QString> id;
    std::optional<QString> title;
    // The duration as display text.
    std::optional<QString> time;
    std::optional<std::int64_t> sort;
    // Users who are not enrolled may open a free lesson.
    std::optional<bool> isFree;

    static Lessons fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Lessons&) const = default;
};
