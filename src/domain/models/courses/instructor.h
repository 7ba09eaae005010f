#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>

// An instructor as embedded in a course, listed on the home page and in the instructor lists.
// All eight keys are written back, nulls included.
struct Instructor
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> image;
    std::optional<QString> bio;
    std::optional<Number> rating;
    std::optional<std::int64_t> coursesCount;
    std::optional<std::int64_t> reviewsCount;
    std::optional<std::int64_t> studentsCount;

    static Instructor fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Instructor&) const = default;
};
