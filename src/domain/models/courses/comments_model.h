#pragma once

#include "domain/models/courses/comment.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of a course's comments: the whole body of the comments endpoint.
struct CommentsModel
{
    std::optional<std::vector<Comment>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    static CommentsModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
