/*
 * Reads and writes a lesson reply through a one-row field table; a single block with a mistyped
 * value makes the whole read throw.
 */
#include "domain/models/lesson/lesson_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<LessonModel>(json::field("data", &LessonModel::data, json::Write::whenPresent));
} // namespace

LessonModel LessonModel::fromJson(const ordered_json& o)
{
    return kFields.read(json::object(o, "lesson"));
}

ordered_json LessonModel::toJson() const
{
    return kFields.write(*this);
}
