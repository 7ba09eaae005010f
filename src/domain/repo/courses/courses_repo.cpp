#include "domain/repo/courses/courses_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"

QCoro::Task<std::optional<CoursesModel>> CoursesRepo::getCourses(std::optional<std::int64_t> category,
                                                                 int page, std::optional<QString> search,
                                                                 BadReply onBadReply)
{
    // The keys go out in this order; "search" and "category" only when there is a value.
    ordered_json query = ordered_json::object();
    query["page"] = page;
    if (search && !search->isEmpty())
        query["search"] = search->toStdString();
    if (category)
        query["category"] = *category;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::course, std::move(query));
    co_return reply::record<CoursesModel>(r, "course page", onBadReply);
}

QCoro::Task<std::optional<CoursesModel>> CoursesRepo::getFeatureCourses(int page, BadReply onBadReply)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::featuredCourses, std::move(query));
    co_return reply::record<CoursesModel>(r, "featured course page", onBadReply);
}
