/*
 * Reads and writes one page of enrolments through a single field table, so both directions use the
 * same keys. A part that is absent is left out of the output instead of being written as null.
 */
#include "domain/models/courses/my_courses_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields
    = json::fields<MyCoursesModel>(json::field("data", &MyCoursesModel::data, Write::whenPresent),
                                   json::field("links", &MyCoursesModel::links, Write::whenPresent),
                                   json::field("meta", &MyCoursesModel::meta, Write::whenPresent));
} // namespace

MyCoursesModel MyCoursesModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json MyCoursesModel::toJson() const
{
    return kFields.write(*this);
}
