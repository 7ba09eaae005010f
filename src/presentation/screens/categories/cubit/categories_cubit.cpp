/*
 * Loads the categories for the screen and reports progress as loading, then error or success.
 */
#include "presentation/screens/categories/cubit/categories_cubit.h"

#include "core/utils/holders.h"
#include "domain/repo/home/home_repo.h"

CategoriesCubit::CategoriesCubit(QObject* parent) : Cubit(std::make_shared<CategoriesInitialState>(), parent)
{ }

CategoriesCubit& CategoriesCubit::get(const QObject* context)
{
    return holders::of<CategoriesCubit>(context);
}

QCoro::Task<void> CategoriesCubit::getCategories()
{
    // Taken before the wait, because afterwards not even a member may be read until it has been
    // checked.
    const HolderGuard alive = guard();
    emit(std::make_shared<GetCategoriesLoadingState>());
    std::optional<CategoriesModel> result = co_await HomeRepo::getCategoriesData();
    // The screen may have gone (and taken its holder) while the call was under way.
    if (!alive)
        co_return;
    if (!result) {
        emit(std::make_shared<GetCategoriesErrorState>());
        co_return;
    }
    // Stored before the success state goes out, since the screen reads the list on that change. An
    // answer without data gives an empty list.
    categories = result->data.value_or(std::vector<Categories> {});
    emit(std::make_shared<GetCategoriesSuccessState>());
}
