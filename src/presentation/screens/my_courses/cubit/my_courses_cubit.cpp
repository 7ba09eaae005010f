/*
 * Holds the two paged lists of the user's courses and leads from a course to its page or its last
 * lesson. initMyCourses makes the controllers, which call the fetch methods for each page they
 * need; until then both pointers are null and a reload does nothing. Purchases and enrolments
 * signalled by two other application-wide holders refresh both lists.
 */
#include "presentation/screens/my_courses/cubit/my_courses_cubit.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/last_lessons.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/enroll_from_link/cubit/enroll_from_link_cubit.h"

namespace {
// No answer and an answer without data both become an empty page, which a controller takes as the
// end of its list.
std::vector<CourseWithProgress> itemsOf(std::optional<MyCoursesModel> page)
{
    if (!page || !page->data)
        return {};
    return std::move(*page->data);
}
} // namespace

MyCoursesCubit::MyCoursesCubit(QObject* parent) : Cubit(std::make_shared<MyCoursesInitial>(), parent)
{
    // A course bought from the cart is a course being studied from now on.
    connect(&AppHolders::get<CartCubit>(), &CartCubit::purchased, this, &MyCoursesCubit::reloadMyCourses);
    // So is a course joined with an access link.
    connect(&AppHolders::get<EnrollFromLinkCubit>(), &EnrollFromLinkCubit::enrolled, this,
            &MyCoursesCubit::reloadMyCourses);
}

PagingController<CourseWithProgress>* MyCoursesCubit::controllerOf(CourseTabType tab) const
{
    return tab == CourseTabType::pending ? pendingCoursesController : completedCoursesController;
}

void MyCoursesCubit::initMyCourses()
{
    // A view may still be painting the old lists: they go once the event loop is back.
    for (auto* old : { pendingCoursesController, completedCoursesController })
        if (old)
            old->deleteLater();
    // The new controllers are in place before the signal goes out, so a view that answers it
    // through controllerOf gets these and not the old ones.
    pendingCoursesController = new PagingController<CourseWithProgress>(
        [this](int page) { return fetchPendingCourses(page); }, this);
    completedCoursesController = new PagingController<CourseWithProgress>(
        [this](int page) { return fetchCompletedCourses(page); }, this);
    Q_EMIT controllersChanged();
}

QCoro::Task<std::vector<CourseWithProgress>> MyCoursesCubit::fetchPendingCourses(int page)
{
    // Taken before the wait, because the holder may be destroyed while the request is under way;
    // the result is then dropped for an empty page.
    const HolderGuard alive = guard();
    std::optional<MyCoursesModel> model = co_await CoursesRepo::getPendingStudentCourses(page);
    if (!alive)
        co_return std::vector<CourseWithProgress> {};
    co_return itemsOf(std::move(model));
}

QCoro::Task<std::vector<CourseWithProgress>> MyCoursesCubit::fetchCompletedCourses(int page)
{
    const HolderGuard alive = guard();
    std::optional<MyCoursesModel> model = co_await CoursesRepo::getCompletedStudentCourses(page);
    if (!alive)
        co_return std::vector<CourseWithProgress> {};
    co_return itemsOf(std::move(model));
}

void MyCoursesCubit::switchToPendingTab()
{
    emit(std::make_shared<TabChangedState>());
}

// Keeps the controllers and so the views bound to them, unlike initMyCourses, which replaces them.
void MyCoursesCubit::reloadMyCourses()
{
    for (auto* controller : { pendingCoursesController, completedCoursesController })
        if (controller)
            controller->refresh();
}

void MyCoursesCubit::openCourse(const QString& courseId)
{
    // Without a current navigator the call does nothing.
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::courseDetails, CourseDetailsArgs { courseId });
}

void MyCoursesCubit::continueCourse(const QString& courseId)
{
    // The lesson is looked up at each call, so it follows what was last opened. For lesson "7" of
    // course "3" the arguments below are "7" and then "3".
    const std::optional<QString> lesson = LastLessons::of(courseId);
    if (!lesson) {
        openCourse(courseId);
        return;
    }
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::lesson, LessonArgs { *lesson, courseId });
}
