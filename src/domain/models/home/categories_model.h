#pragma once

#include "domain/models/home/categories.h"
#include "domain/models/json_read.h"

#include <optional>
#include <vector>

// The body of the category list: the categories under "data". Never written back.
struct CategoriesModel
{
    std::optional<std::vector<Categories>> data;

    static CategoriesModel fromJson(const ordered_json& json);
};
