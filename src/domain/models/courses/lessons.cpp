/*
 * Converts an outline entry to and from JSON through one table; each field is optional, so an
 * absent is_free stays distinct from an explicit false.
 */
#include "domain/models/courses/lessons.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<Lessons>(json::field("id", &Lessons::id), json::field("title", &Lessons::title),
                            json::field("time", &Lessons::time), json::field("sort", &Lessons::sort),
                            json::field("is_free", &Lessons::isFree));
} // namespace

Lessons Lessons::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Lessons::toJson() const
{
    return kFields.write(*this);
}
