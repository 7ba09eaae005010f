/*
 * Converts a review to and from JSON through one table, in which the rating alone has its own
 * reader.
 */
#include "domain/models/instructors/instructor_review.h"

#include "domain/models/json_fields.h"

namespace {
// Any JSON number, kept as a decimal.
std::optional<Number> real(const ordered_json& o, const char* key)
{
    // The number is rebuilt from its double, so an integer 4 is held as 4.0 and written as a
    // decimal. When json::number gives nothing, the rating stays absent and does not become 0.0.
    const std::optional<Number> n = json::number(o, key);
    return n ? std::optional<Number>(Number(n->toDouble())) : std::nullopt;
}

constexpr auto kFields = json::fields<InstructorReview>(
    json::field("id", &InstructorReview::id), json::field("student_name", &InstructorReview::studentName),
    json::field("student_image", &InstructorReview::studentImage),
    json::field("rating", &InstructorReview::rating, &real),
    json::field("comment", &InstructorReview::comment),
    json::field("created_at", &InstructorReview::createdAt),
    json::field("course_name", &InstructorReview::courseName));
} // namespace

InstructorReview InstructorReview::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "review"));
}

ordered_json InstructorReview::toJson() const
{
    return kFields.write(*this);
}
