#pragma once

#include "domain/models/courses/course_with_progress.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of the signed-in user's enrolments: the whole body of the pending and completed
// enrolment endpoints.
struct MyCoursesModel
{
    std::optional<std::vector<CourseWithProgress>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    static MyCoursesModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
