/*
 * Pairs a course with its progress in JSON through one table; a null progress is still written, a
 * missing course is not.
 */
#include "domain/models/courses/course_with_progress.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields = json::fields<CourseWithProgress>(
    json::field("progress", &CourseWithProgress::progress),
    json::field("course", &CourseWithProgress::course, Write::whenPresent));
} // namespace

CourseWithProgress CourseWithProgress::fromJson(const ordered_json& json)
{
    // Anything but an object throws here.
    return kFields.read(json::object(json, "enrolment"));
}

ordered_json CourseWithProgress::toJson() const
{
    return kFields.write(*this);
}
