/*
 * Converts one paging link to and from JSON through a field table; all three keys are written,
 * with null for an empty field.
 */
#include "domain/models/paging/links.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<Links>(json::field("url", &Links::url), json::field("label", &Links::label),
                          json::field("active", &Links::active));
} // namespace

Links Links::fromJson(const ordered_json& value)
{
    return kFields.read(json::object(value, "links"));
}

ordered_json Links::toJson() const
{
    return kFields.write(*this);
}
