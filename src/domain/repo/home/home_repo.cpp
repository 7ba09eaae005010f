#include "domain/repo/home/home_repo.h"

#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_record.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHomeRepo, "academy.repo.home")

QCoro::Task<std::optional<HomeModel>> HomeRepo::getHomeData()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("home"));
    co_return readRecord<HomeModel>(r, "home body", lcHomeRepo());
}

QCoro::Task<std::optional<CategoriesModel>> HomeRepo::getCategoriesData()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("categories"));
    co_return readRecord<CategoriesModel>(r, "categories body", lcHomeRepo());
}
