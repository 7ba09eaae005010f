#pragma once

#include "domain/models/courses/instructor.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of the instructor list, the whole body of "instructors".
// The paging looks at neither "links" nor "meta": a list ends with an empty page.
struct InstructorsModel
{
    std::optional<std::vector<Instructor>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    // Throws JsonTypeError when the body is not an object or a value has another JSON type.
    static InstructorsModel fromJson(const ordered_json& json);
    // Each of the three keys only when present.
    ordered_json toJson() const;
};
