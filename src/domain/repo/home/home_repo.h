#pragma once

#include "domain/models/home/categories_model.h"
#include "domain/models/home/home_model.h"

#include <QCoro/QCoroTask>

#include <optional>

// The home body and the category list. Both yield nothing when the call failed (the HTTP service
// has told the user) or when the reply cannot be converted.
class HomeRepo
{
public:
    // GET "home": the whole body, read from its top level (its "status" key is ignored).
    static QCoro::Task<std::optional<HomeModel>> getHomeData();
    // GET "categories": the categories under "data".
    static QCoro::Task<std::optional<CategoriesModel>> getCategoriesData();
};
