#pragma once

#include "core/utils/cubit.h"
#include "domain/models/home/categories.h"
#include "presentation/screens/categories/cubit/categories_states.h"

#include <QCoro/QCoroTask>

#include <vector>

// The categories screen's holder: created with the screen, closed with it.
class CategoriesCubit : public Cubit<CategoriesStates>
{
    Q_OBJECT
public:
    explicit CategoriesCubit(QObject* parent = nullptr);

    // The holder the screen offered above `context`.
    static CategoriesCubit& get(const QObject* context);

    // Empty until the first successful load.
    std::vector<Categories> categories;

    QCoro::Task<void> getCategories();
};
