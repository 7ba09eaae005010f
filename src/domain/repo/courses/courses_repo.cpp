#include "domain/repo/courses/courses_repo.h"

#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCoursesRepo, "academy.repo.courses")

void CoursesRepo::_badReply(const char* what, const std::exception& error, BadReply onBadReply)
{
    qCWarning(lcCoursesRepo) << "course reply" << what << "cannot be read:" << error.what();
    if (onBadReply == BadReply::raise) {
        if (const auto* typeError = dynamic_cast<const JsonTypeError*>(&error))
            throw *typeError;
        throw JsonTypeError(what, "readable");
    }
}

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
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("course"), std::move(query));
    co_return _read<CoursesModel>(r, nullptr, onBadReply);
}

QCoro::Task<std::optional<CoursesModel>> CoursesRepo::getFeatureCourses(int page, BadReply onBadReply)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r
        = co_await Utiles::dio().getData(QStringLiteral("featured-courses"), std::move(query));
    co_return _read<CoursesModel>(r, nullptr, onBadReply);
}
