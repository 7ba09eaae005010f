/*
 * Runs the course, comment, enrolment and student calls. The paged reads put the page number in a
 * query object and convert the whole body to a page record, while getOneCourses takes its record
 * from "data" and the writing calls return the body as it came. Callers choose the handling of an
 * unreadable reply for getCourses and getFeatureCourses; the other reads fix it themselves. No
 * state is kept between calls, so the caller counts the pages.
 */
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
    // An empty search counts as none, but category is tested for presence only, so a category of 0
    // is still sent. Page 2, search "qt" and category 7 go out as page, search, category.
    if (search && !search->isEmpty())
        query["search"] = search->toStdString();
    if (category)
        query["category"] = *category;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::course, std::move(query));
    // With BadReply::raise the JsonTypeError is stored in the task and thrown again where the
    // caller awaits it, so a try block belongs around that co_await.
    co_return reply::record<CoursesModel>(r, "course page", onBadReply);
}

QCoro::Task<std::optional<CoursesModel>> CoursesRepo::getFeatureCourses(int page, BadReply onBadReply)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::featuredCourses, std::move(query));
    co_return reply::record<CoursesModel>(r, "featured course page", onBadReply);
}

QCoro::Task<std::optional<Course>> CoursesRepo::getOneCourses(QString id)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::showCourse(id));
    co_return reply::recordAt<Course>(r, "data");
}

QCoro::Task<std::optional<CommentsModel>> CoursesRepo::getCoursesComments(int page, QString courseId)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r
        = co_await Utiles::dio().getData(EndPoints::courseComments(courseId), std::move(query));
    co_return reply::record<CommentsModel>(r, "comments page", BadReply::raise);
}

QCoro::Task<std::optional<ordered_json>> CoursesRepo::writeCoursesComments(QString comment, QString courseId,
                                                                           double rate)
{
    // The keys go out in this order; the rating always as a decimal ("3.0" for three stars).
    ordered_json body = ordered_json::object();
    body["rate"] = rate;
    body["comment"] = comment.toStdString();
    // The course identifier travels in the body here, whereas sendCourseQuestion puts it in the
    // path.
    body["course"] = courseId.toStdString();
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::comment, std::move(body), { .loading = true });
    co_return reply::body(r);
}

QCoro::Task<std::optional<MyCoursesModel>> CoursesRepo::getPendingStudentCourses(int page)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r
        = co_await Utiles::dio().getData(EndPoints::pendingStudentEnrollments, std::move(query));
    co_return reply::record<MyCoursesModel>(r, "pending enrolments page", BadReply::raise);
}

// Differs from the pending list only in the endpoint and the name given to the record helper; both
// fill MyCoursesModel, so a change to that record touches both.
QCoro::Task<std::optional<MyCoursesModel>> CoursesRepo::getCompletedStudentCourses(int page)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r
        = co_await Utiles::dio().getData(EndPoints::completedStudentEnrollments, std::move(query));
    co_return reply::record<MyCoursesModel>(r, "completed enrolments page", BadReply::raise);
}

QCoro::Task<std::optional<ordered_json>> CoursesRepo::enrollFromLink(QString code)
{
    ordered_json body = ordered_json::object();
    // The enrolment code goes out under the key "course", the same key that writeCoursesComments
    // fills with an identifier.
    body["course"] = code.toStdString();
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::courseEnroll, std::move(body));
    co_return reply::body(r);
}

QCoro::Task<std::optional<OnlineStudentModel>> CoursesRepo::getOnlineStudient(int page, QString courseId)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r
        = co_await Utiles::dio().getData(EndPoints::onlineStudent(courseId), std::move(query));
    // No BadReply is passed, so an unreadable page ends the list as a failed call would, unlike
    // the comments page, which raises.
    co_return reply::record<OnlineStudentModel>(r, "students page");
}

QCoro::Task<std::optional<ordered_json>> CoursesRepo::sendCourseQuestion(QString courseId, QString question)
{
    ordered_json body = ordered_json::object();
    body["question"] = question.toStdString();
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::courseQuestions(courseId),
                                                          std::move(body), { .loading = true });
    co_return reply::body(r);
}
