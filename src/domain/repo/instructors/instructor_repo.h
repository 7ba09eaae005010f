#pragma once

#include "domain/models/courses/courses_model.h"
#include "domain/models/courses/instructor.h"
#include "domain/models/instructors/instructor_reviews_model.h"
#include "domain/models/instructors/instructors_model.h"
#include "domain/repo/read_reply.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The instructor endpoints: the paged list with its search, one instructor, their reviews and their
// courses. Every operation is a GET without the loading overlay and yields nothing when the call
// failed (the HTTP service has already shown the failure snack). A reply that arrived but cannot be
// read is a failed call too; the paged lists pass BadReply::raise to get the JsonTypeError thrown
// instead, so that they show their error view with a retry.
class InstructorRepo
{
public:
    // GET "instructors" with "page", then "search" only when given and not empty: the whole page.
    static QCoro::Task<std::optional<InstructorsModel>>
    getInstructors(int page, std::optional<QString> search, BadReply onBadReply = BadReply::tell);
    // GET "instructors/{id}": the instructor under "data", which must be an object.
    static QCoro::Task<std::optional<Instructor>> getInstructorDetails(QString id);
    // GET "instructors/{id}/reviews" with "page": the whole page.
    static QCoro::Task<std::optional<InstructorReviewsModel>>
    getInstructorReviews(QString id, int page, BadReply onBadReply = BadReply::tell);
    // GET "course" with "page", then "instructor_id": the whole page.
    static QCoro::Task<std::optional<CoursesModel>>
    getInstructorCourses(QString id, int page, BadReply onBadReply = BadReply::tell);
};
