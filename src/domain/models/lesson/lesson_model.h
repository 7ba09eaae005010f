#pragma once

#include "domain/models/json_read.h"
#include "domain/models/lesson/lesson_content.h"

#include <optional>
#include <vector>

// The reply of a lesson: its blocks under "data", in the order of the array.
struct LessonModel
{
    std::optional<std::vector<LessonContent>> data;

    static LessonModel fromJson(const ordered_json& o);
    // "data" only when present.
    ordered_json toJson() const;

    bool operator==(const LessonModel&) const = default;
};
