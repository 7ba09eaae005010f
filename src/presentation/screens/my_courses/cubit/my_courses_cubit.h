#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/courses/course_with_progress.h"
#include "presentation/screens/my_courses/cubit/my_courses_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The two tabs of the user's courses, in this order.
enum class CourseTabType { pending, completed };

// The signed-in user's enrolments, for the whole application: the courses being studied and the
// finished ones, each an endless list of pages. A purchase (or any other new enrolment) starts both
// lists again from page 1, so that the new course shows.
class MyCoursesCubit : public Cubit<MyCoursesStates>
{
    Q_OBJECT
public:
    explicit MyCoursesCubit(QObject* parent = nullptr);

    static MyCoursesCubit& get(const QObject* context) { return holders::of<MyCoursesCubit>(context); }

    // Made anew by initMyCourses, owned by the holder; null before.
    PagingController<CourseWithProgress>* pendingCoursesController = nullptr;
    PagingController<CourseWithProgress>* completedCoursesController = nullptr;

    PagingController<CourseWithProgress>* controllerOf(CourseTabType tab) const;

    // Two new paging controllers, pages 1, 2, ... until one comes back empty.
    void initMyCourses();
    // The enrolments of one page. A failed call is an empty page (the list ends); a page that cannot
    // be read throws JsonTypeError, so that the list shows its error view with a retry.
    QCoro::Task<std::vector<CourseWithProgress>> fetchPendingCourses(int page);
    QCoro::Task<std::vector<CourseWithProgress>> fetchCompletedCourses(int page);
    // Publishes TabChangedState, whichever tab was chosen.
    void switchToPendingTab();
    // The user's enrolments changed: both lists load again from page 1 (nothing before initMyCourses).
    void reloadMyCourses();

    // Opens the course's page ("/courseDetails"; "" for an enrolment without a course).
    void openCourse(const QString& courseId);
    // Continues the course: the last lesson opened in it ("/lesson"), or the course's page when
    // none is known.
    void continueCourse(const QString& courseId);

Q_SIGNALS:
    // initMyCourses made new controllers: views of the lists show them.
    void controllersChanged();
};
