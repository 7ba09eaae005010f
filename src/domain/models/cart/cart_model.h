#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <optional>
#include <vector>

// One page of the signed-in user's cart: the whole body of GET "cart". Each entry is a full
// course; its id is also the key it is deleted by, and its price is what the total adds up.
struct CartModel
{
    std::optional<std::vector<Course>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    static CartModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
