#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/json_read.h"

#include <optional>

// One enrolment of the signed-in user: the course and how much of it is done.
struct CourseWithProgress
{
    // The percentage of the course done, 0 to 100 (a server may send more, or a decimal).
    std::optional<Number> progress;
    std::optional<Course> course;

    // Throws JsonTypeError when the value is not an object or a field has another JSON type.
    static CourseWithProgress fromJson(const ordered_json& json);
    // "progress" always (null included), "course" only when there is one.
    ordered_json toJson() const;
};
