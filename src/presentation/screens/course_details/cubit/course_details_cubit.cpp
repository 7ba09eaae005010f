/*
 * Makes the course page's requests and keeps what outlasts a single page: the last course loaded
 * and the paged list of its comments. Each request that changes state takes a guard first and
 * checks it after the wait, before touching members or signalling. Results go back to the caller,
 * while states and signals tell other views.
 */
#include "presentation/screens/course_details/cubit/course_details_cubit.h"

#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course_details_rules.h"
#include "domain/repo/cart/cart_repo.h"
#include "domain/repo/courses/courses_repo.h"
#include "domain/repo/read_reply.h"

#include <stdexcept>

CourseDetailsCubit::CourseDetailsCubit(QObject* parent)
    : Cubit(std::make_shared<CourseDetailsInitial>(), parent)
{ }

QCoro::Task<std::optional<Course>> CourseDetailsCubit::getCourseDetails(QString id)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<CourseDetailsLoading>());
    std::optional<Course> course = co_await CoursesRepo::getOneCourses(id);
    if (!alive)
        co_return course;
    if (!course) {
        // A course that can no longer be loaded is not offered by lastLoaded() again; a different
        // kept course stays.
        if (m_last && m_last->id == id)
            m_last.reset();
        emit(std::make_shared<CourseDetailsError>());
        co_return std::nullopt;
    }
    m_last = course;
    // The record may name the course differently (or not at all): it is kept under the id asked for.
    m_last->id = id;
    // The caller gets the record as received. If "12" was asked for and the record says "7", only
    // the kept copy is renamed, so lastLoaded("12") finds it.
    emit(std::make_shared<CourseDetailsSuccess>());
    co_return course;
}

std::optional<Course> CourseDetailsCubit::lastLoaded(const QString& id) const
{
    if (m_last && m_last->id == id)
        return m_last;
    return std::nullopt;
}

// Holds the course by shared pointer, so it survives the wait even if its page closes. The result
// is false for a null course, a missing reply or a cubit that is gone, and no flag changes then.
QCoro::Task<bool> CourseDetailsCubit::addToCart(std::shared_ptr<Course> course)
{
    if (!course)
        co_return false;
    const HolderGuard alive = guard();
    const QString id = course->id.value_or(QString());
    const std::optional<ordered_json> body = co_await CartRepo::addToCart(id);
    if (!alive || !body)
        co_return false;
    course->isAddedCart = true;
    // The kept course is a separate copy and needs the flag too, or reopening the page would show
    // it as not in the cart. Both are set before the signal, so listeners read the new value.
    if (m_last && m_last->id == id)
        m_last->isAddedCart = true;
    Q_EMIT addedToCart(id);
    co_return true;
}

bool CourseDetailsCubit::validateNavToLesson(const Course& course, const Lessons& lesson)
{
    if (course_details::mayOpenLesson(course, lesson))
        return true;
    Utiles::navigatorKey().snack(SnakState::failed, QStringLiteral("يجب الاشتراك في الدورة لمشاهدة الدرس"));
    return false;
}

void CourseDetailsCubit::initComments(QString courseId)
{
    // A view may still be painting the old list: it goes once the event loop is back.
    if (commentsController)
        commentsController->deleteLater();
    // The id is captured by value because later pages are fetched long after this call returns.
    commentsController = new PagingController<Comment>(
        [this, courseId](int page) { return fetchComments(page, courseId); }, this);
    Q_EMIT commentsControllerChanged();
}

QCoro::Task<std::vector<Comment>> CourseDetailsCubit::fetchComments(int page, QString courseId)
{
    // A page that cannot be read throws JsonTypeError out of the repository, failing the page too.
    const std::optional<CommentsModel> model
        = co_await CoursesRepo::getCoursesComments(page, std::move(courseId));
    // Throwing marks the page as failed, whereas a reply without a list below counts as an empty
    // page.
    if (!model)
        throw std::runtime_error("يوجد خطأ في البيانات");
    co_return model->data.value_or(std::vector<Comment> {});
}

QCoro::Task<bool> CourseDetailsCubit::wrtieComment(QString comment, QString courseId, double rate)
{
    const HolderGuard alive = guard();
    const std::optional<ordered_json> body
        = co_await CoursesRepo::writeCoursesComments(std::move(comment), std::move(courseId), rate);
    if (!alive || !body)
        co_return false;
    Utiles::navigatorKey().snack(SnakState::success,
                                 reply::messageOr(*body, QStringLiteral("تم إرسال تقييمك بنجاح")));
    // Reloads the list so it can include the new comment; there is none until initComments() has
    // run.
    if (commentsController)
        commentsController->refresh();
    co_return true;
}
