#include "domain/models/home/categories_model.h"

CategoriesModel CategoriesModel::fromJson(const ordered_json& json)
{
    CategoriesModel m;
    m.data = json::list<Categories>(json, "data");
    return m;
}
