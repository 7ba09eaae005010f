/*
 * Reads the home page's lists from top-level keys and writes back the present ones through the
 * same table.
 */
#include "domain/models/home/home_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

// Instructors are read but not written, so a body that went through toJson() comes back without
// them.
constexpr auto kFields = json::fields<HomeModel>(
    json::field("categories", &HomeModel::categories, Write::whenPresent),
    json::field("courses", &HomeModel::courses, Write::whenPresent),
    json::field("featured_courses", &HomeModel::featuredCourses, Write::whenPresent),
    json::field("banners", &HomeModel::banners, Write::whenPresent),
    json::field("instructors", &HomeModel::instructors, Write::never));
} // namespace

HomeModel HomeModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json HomeModel::toJson() const
{
    return kFields.write(*this);
}
