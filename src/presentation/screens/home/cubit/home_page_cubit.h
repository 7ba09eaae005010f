#pragma once

#include "core/utils/cubit.h"
#include "domain/models/home/banner_model.h"
#include "domain/models/home/categories.h"
#include "domain/models/home/home_model.h"
#include "presentation/screens/home/cubit/home_page_states.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

// The home page's data, one instance for the whole application. A successful load replaces all
// three fields at once; a failed one leaves them as they were.
class HomePageCubit : public Cubit<HomePageStates>
{
    Q_OBJECT
public:
    explicit HomePageCubit(QObject* parent = nullptr);

    static HomePageCubit& get(const QObject* context);

    // Empty until the first successful load.
    std::vector<Categories> categories;
    // Only the active banners, in the server's order.
    std::vector<BannerModel> banners;
    // The last home body loaded successfully; null before that. Shared with the views that show it,
    // so a refresh never pulls a record from under a view.
    std::shared_ptr<const HomeModel> homeModel;

    // Loads the home body. Overlapping loads are not guarded: each result is applied as it arrives.
    QCoro::Task<void> initHome();
};
