#pragma once

#include "domain/models/courses/comments_model.h"
#include "domain/models/courses/course.h"
#include "domain/models/courses/courses_model.h"
#include "domain/models/courses/my_courses_model.h"
#include "domain/models/courses/online_student_model.h"
#include "domain/models/json_read.h"
#include "domain/repo/read_reply.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

// The course endpoints. Every operation yields nothing when the call failed; the HTTP service has
// already shown the failure snack.
//
// A reply that arrived but cannot be converted (a value of another JSON type than its record says)
// is by default treated the same way, after the failure snack. Paged lists that must tell the two apart,
// because a failed call ends the list quietly while an unreadable page shows the error view with retry, pass
// BadReply::raise and get the JsonTypeError thrown out of the operation instead.
class CoursesRepo
{
public:
    // GET "course" with "page", then "search" when given and non-empty, then "category" when given.
    static QCoro::Task<std::optional<CoursesModel>> getCourses(std::optional<std::int64_t> category, int page,
                                                               std::optional<QString> search,
                                                               BadReply onBadReply = BadReply::tell);
    // GET "featured-courses" with "page" only.
    static QCoro::Task<std::optional<CoursesModel>> getFeatureCourses(int page,
                                                                      BadReply onBadReply = BadReply::tell);
    // GET "course/{id}": the course under "data", with its outline. A course that cannot be read
    // (no "data", a value of another type) is a failed call.
    static QCoro::Task<std::optional<Course>> getOneCourses(QString id);
    // GET "course/{id}/comments" with "page": the whole page. A page that arrived but cannot be
    // read throws JsonTypeError, so that the list shows its error view with a retry.
    static QCoro::Task<std::optional<CommentsModel>> getCoursesComments(int page, QString courseId);
    // POST "comment" {"rate": the stars as a decimal, "comment", "course"} under the loading
    // overlay: the reply's body.
    static QCoro::Task<std::optional<ordered_json>> writeCoursesComments(QString comment, QString courseId,
                                                                         double rate);

    // GET "pending-student-enrollments" with "page": one page of the courses the user is studying.
    // A page that arrived but cannot be read throws JsonTypeError (the list shows its error view
    // with a retry); a failed call yields nothing.
    static QCoro::Task<std::optional<MyCoursesModel>> getPendingStudentCourses(int page);
    // GET "completed-student-enrollments" with "page": the finished courses, read as above.
    static QCoro::Task<std::optional<MyCoursesModel>> getCompletedStudentCourses(int page);

    // POST "course-enroll" {"course": the enrolment code of an access link}: the reply's body.
    static QCoro::Task<std::optional<ordered_json>> enrollFromLink(QString code);
    // GET "course/{id}/online-students" with "page": one page of the course's students. A page
    // that arrived but cannot be read is a failed call, which ends the list.
    static QCoro::Task<std::optional<OnlineStudentModel>> getOnlineStudient(int page, QString courseId);
    // POST "course/{id}/questions" {"question": the text as typed} under the loading overlay: the
    // reply's body.
    static QCoro::Task<std::optional<ordered_json>> sendCourseQuestion(QString courseId, QString question);
};
