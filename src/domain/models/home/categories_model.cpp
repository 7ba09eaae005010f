/*
 * Reads the category list from its "data" key; the table serves reading only.
 */
#include "domain/models/home/categories_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<CategoriesModel>(json::field("data", &CategoriesModel::data));
} // namespace

CategoriesModel CategoriesModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}
