/*
 * Each operation builds its path and any query, awaits a GET on the shared HTTP service and lets
 * the reply helpers turn the answer into a record. The three paged operations pass the caller's
 * BadReply on, so an unreadable page shows the snack, stays silent or throws JsonTypeError out of
 * the awaited task. The details call takes no such choice and keeps the default, tell.
 */
#include "domain/repo/instructors/instructor_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"

QCoro::Task<std::optional<InstructorsModel>>
InstructorRepo::getInstructors(int page, std::optional<QString> search, BadReply onBadReply)
{
    // The keys go out in this order; "search" only when there is a text.
    ordered_json query = ordered_json::object();
    query["page"] = page;
    if (search && !search->isEmpty())
        query["search"] = search->toStdString();
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::instructors, std::move(query));
    co_return reply::record<InstructorsModel>(r, "instructors page", onBadReply);
}

QCoro::Task<std::optional<Instructor>> InstructorRepo::getInstructorDetails(QString id)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::instructorDetails(id));
    // The key doubles as the name in the log: a body without this object is reported as an
    // unreadable "data".
    co_return reply::recordAt<Instructor>(r, "data");
}

QCoro::Task<std::optional<InstructorReviewsModel>> InstructorRepo::getInstructorReviews(QString id, int page,
                                                                                        BadReply onBadReply)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::instructorReviews(id), std::move(query));
    co_return reply::record<InstructorReviewsModel>(r, "instructor reviews page", onBadReply);
}

QCoro::Task<std::optional<CoursesModel>> InstructorRepo::getInstructorCourses(QString id, int page,
                                                                              BadReply onBadReply)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    // The path carries no id here, so this key is what narrows the courses to one instructor.
    query["instructor_id"] = id.toStdString();
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::course, std::move(query));
    co_return reply::record<CoursesModel>(r, "instructor courses page", onBadReply);
}
