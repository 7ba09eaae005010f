/*
 * Reads and writes one outline section through one table; an absent title or sort is written as
 * null, while absent lessons leave their key out.
 */
#include "domain/models/courses/sections.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<Sections>(json::field("title", &Sections::title), json::field("sort", &Sections::sort),
                             json::field("lessons", &Sections::lessons, json::Write::whenPresent));
} // namespace

Sections Sections::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Sections::toJson() const
{
    return kFields.write(*this);
}
