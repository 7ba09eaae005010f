#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of a course list: the whole body of the course list endpoints.
struct CoursesModel
{
    std::optional<std::vector<Course>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    static CoursesModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
