/*
 * Maps a page of courses to and from JSON through one table; absent parts stay null when read and
 * are left out when written.
 */
#include "domain/models/courses/courses_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields
    = json::fields<CoursesModel>(json::field("data", &CoursesModel::data, Write::whenPresent),
                                 json::field("links", &CoursesModel::links, Write::whenPresent),
                                 json::field("meta", &CoursesModel::meta, Write::whenPresent));
} // namespace

CoursesModel CoursesModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json CoursesModel::toJson() const
{
    return kFields.write(*this);
}
