/*
 * Feeds a course's students to a paging controller, which calls fetchPage() with each page number
 * it needs.
 */
#include "presentation/screens/student_enrollments/cubit/online_students_cubit.h"

#include "domain/repo/courses/courses_repo.h"

OnlineStudentsCubit::OnlineStudentsCubit(QObject* parent)
    : Cubit(std::make_shared<OnlineStudentsInitial>(), parent)
{ }

PagingController<OnlineStudentData>* OnlineStudentsCubit::startList(const QString& courseId, QObject* owner)
{
    pagingController = new PagingController<OnlineStudentData>(
        [this, courseId](int page) { return fetchPage(page, courseId); }, owner);
    return pagingController;
}

// The course id is taken by value so that the coroutine keeps its own copy while suspended.
QCoro::Task<std::vector<OnlineStudentData>> OnlineStudentsCubit::fetchPage(int page, QString courseId)
{
    const HolderGuard alive = guard();
    std::optional<OnlineStudentModel> model
        = co_await CoursesRepo::getOnlineStudient(page, std::move(courseId));
    // A closed holder, a failed call and a reply without data all end the list.
    if (!alive || !model || !model->data)
        co_return std::vector<OnlineStudentData> {};
    co_return std::move(*model->data);
}
