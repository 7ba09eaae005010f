/*
 * Converts an instructor to and from JSON through one table of keys and members. The JSON keys use
 * underscores where the members use camel case, so the pairing is spelled out for each field.
 */
#include "domain/models/courses/instructor.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<Instructor>(
    json::field("id", &Instructor::id), json::field("name", &Instructor::name),
    json::field("image", &Instructor::image), json::field("bio", &Instructor::bio),
    json::field("rating", &Instructor::rating), json::field("courses_count", &Instructor::coursesCount),
    json::field("reviews_count", &Instructor::reviewsCount),
    json::field("students_count", &Instructor::studentsCount));
} // namespace

Instructor Instructor::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Instructor::toJson() const
{
    return kFields.write(*this);
}
