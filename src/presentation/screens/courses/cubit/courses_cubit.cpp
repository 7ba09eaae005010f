/*
 * Holds the category, mode and search text of a course list and supplies its pages. The paging
 * controller calls _fetchCourses with a page number, which copies the current settings into the
 * free coroutine fetchPage. initCoursesScreen must come first, as it creates the controller; a
 * search changes the text and restarts the controller, and close deletes it.
 */
#include "presentation/screens/courses/cubit/courses_cubit.h"

#include "core/utils/holders.h"
#include "domain/repo/courses/courses_repo.h"

namespace {

// Takes everything by value: the holder may be closed while the call is under way, so the
// coroutine never looks back at it.
QCoro::Task<std::vector<Course>> fetchPage(QString mode, std::optional<std::int64_t> category, QString search,
                                           int page)
{
    std::optional<CoursesModel> result;
    if (mode == QLatin1String("featured")) {
        // Takes the page number alone, so category and search do not narrow the featured list.
        result = co_await CoursesRepo::getFeatureCourses(page, BadReply::raise);
    } else {
        std::optional<QString> searchOrNone;
        if (!search.isEmpty())
            searchOrNone = search;
        result = co_await CoursesRepo::getCourses(category, page, searchOrNone, BadReply::raise);
    }
    if (!result || !result->data)
        co_return std::vector<Course> {};
    co_return std::move(*result->data);
}

std::optional<std::int64_t> parseCategory(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    bool ok = false;
    // "12" gives 12, while "" and "12a" fail to parse and count as no category.
    const qlonglong value = id->toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace

CoursesCubit::CoursesCubit(QObject* parent) : Cubit(std::make_shared<CoursesInitialState>(), parent) { }

CoursesCubit& CoursesCubit::get(const QObject* context)
{
    return holders::of<CoursesCubit>(context);
}

void CoursesCubit::initCoursesScreen(std::optional<QString> categoryId, std::optional<QString> mode)
{
    this->categoryId = std::move(categoryId);
    this->mode = mode.value_or(QStringLiteral("all"));
    // A second call replaces the controller; on the first one the pointer is null and delete does
    // nothing.
    delete courseController;
    courseController = new PagingController<Course>([this](int page) { return _fetchCourses(page); }, this);
    emit(std::make_shared<CoursesLoadedState>());
}

QCoro::Task<std::vector<Course>> CoursesCubit::_fetchCourses(int page)
{
    // The settings are copied when the page is asked for, so a search typed later does not alter a
    // request under way.
    return fetchPage(mode, parseCategory(categoryId), searchText, page);
}

void CoursesCubit::searchCourses(const QString& text)
{
    // Stored before the restart, because the new first page is fetched with it.
    searchText = text;
    if (courseController)
        courseController->refresh();
}

void CoursesCubit::close()
{
    delete courseController;
    // Null makes a later searchCourses store its text and do nothing more.
    courseController = nullptr;
    Cubit::close();
}

QString CoursesCubit::screenTitle(const std::optional<QString>& title, const QString& mode)
{
    if (title && !title->isEmpty())
        return QStringLiteral("دورات ") + *title;
    if (mode == QLatin1String("latest"))
        return QStringLiteral("أحدث الدورات");
    if (mode == QLatin1String("featured"))
        return QStringLiteral("الدورات المميزة");
    // Reached by "all" and by any mode not named above.
    return QStringLiteral("جميع الدورات");
}
