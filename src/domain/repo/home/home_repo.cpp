/*
 * Awaits one GET per body and converts each whole; bad replies keep the default, tell, so an
 * unreadable one shows the failure snack and yields nothing.
 */
#include "domain/repo/home/home_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<HomeModel>> HomeRepo::getHomeData()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::home);
    co_return reply::record<HomeModel>(r, "home body");
}

QCoro::Task<std::optional<CategoriesModel>> HomeRepo::getCategoriesData()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::categories);
    co_return reply::record<CategoriesModel>(r, "categories body");
}
