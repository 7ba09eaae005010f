#include "domain/repo/home/home_repo.h"

#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHomeRepo, "academy.repo.home")

namespace {

template <class R> std::optional<R> convert(const ApiResponse& r, const char* what)
{
    if (r.error || !r.response)
        return std::nullopt;
    try {
        return R::fromJson(json::object(r.response->data, what));
    } catch (const std::exception& e) {
        // JsonTypeError and nlohmann's own errors alike: a reply we cannot read counts as a failure.
        qCWarning(lcHomeRepo) << what << "cannot be read:" << e.what();
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<HomeModel>> HomeRepo::getHomeData()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("home"));
    co_return convert<HomeModel>(r, "home body");
}

QCoro::Task<std::optional<CategoriesModel>> HomeRepo::getCategoriesData()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("categories"));
    co_return convert<CategoriesModel>(r, "categories body");
}
