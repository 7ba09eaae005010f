#pragma once

#include "domain/models/courses/courses_model.h"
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
};
