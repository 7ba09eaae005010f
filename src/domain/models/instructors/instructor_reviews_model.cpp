/*
 * Reads and writes one page of an instructor's reviews through one table. A body that is not an
 * object is refused before any field is read, and an absent part leaves its key out instead of
 * writing null.
 */
#include "domain/models/instructors/instructor_reviews_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields = json::fields<InstructorReviewsModel>(
    json::field("data", &InstructorReviewsModel::data, Write::whenPresent),
    json::field("links", &InstructorReviewsModel::links, Write::whenPresent),
    json::field("meta", &InstructorReviewsModel::meta, Write::whenPresent));
} // namespace

InstructorReviewsModel InstructorReviewsModel::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "list body"));
}

ordered_json InstructorReviewsModel::toJson() const
{
    return kFields.write(*this);
}
