/*
 * Converts one page of the instructor list to and from JSON through a single field table, so both
 * directions use the same keys. An absent or null part becomes an empty optional, which is then
 * written as no key at all.
 */
#include "domain/models/instructors/instructors_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields
    = json::fields<InstructorsModel>(json::field("data", &InstructorsModel::data, Write::whenPresent),
                                     json::field("links", &InstructorsModel::links, Write::whenPresent),
                                     json::field("meta", &InstructorsModel::meta, Write::whenPresent));
} // namespace

InstructorsModel InstructorsModel::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "list body"));
}

ordered_json InstructorsModel::toJson() const
{
    return kFields.write(*this);
}
