/*
 * Loads the home body in a coroutine and publishes it through the holder's fields. They are filled
 * before LoadedHome is emitted, so a listener that reads them on that change gets the new data.
 */
#include "presentation/screens/home/cubit/home_page_cubit.h"

#include "core/utils/holders.h"
#include "domain/repo/home/home_repo.h"

HomePageCubit::HomePageCubit(QObject* parent) : Cubit(std::make_shared<HomePageInitial>(), parent) { }

HomePageCubit& HomePageCubit::get(const QObject* context)
{
    return holders::of<HomePageCubit>(context);
}

QCoro::Task<void> HomePageCubit::initHome()
{
    const HolderGuard alive = guard();
    emit(std::make_shared<LoadingHome>());
    std::optional<HomeModel> result = co_await HomeRepo::getHomeData();
    if (!alive)
        co_return;
    // An unreadable body comes back as null too, so it ends in ErrorState like a failed call.
    if (!result) {
        emit(std::make_shared<ErrorState>());
        co_return;
    }
    auto model = std::make_shared<const HomeModel>(std::move(*result));
    // A body without categories gives an empty list, which replaces the earlier one. Banners
    // follow the same rule: a missing list leaves `active` empty.
    categories = model->categories.value_or(std::vector<Categories> {});
    std::vector<BannerModel> active;
    if (model->banners)
        for (const BannerModel& banner : *model->banners)
            if (banner.isActive)
                active.push_back(banner);
    banners = std::move(active);
    homeModel = std::move(model);
    emit(std::make_shared<LoadedHome>());
}
