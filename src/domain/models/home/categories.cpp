/*
 * Reads and writes one course category through one table for both directions; an absent id, name
 * or image address is written as null.
 */
#include "domain/models/home/categories.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<Categories>(json::field("id", &Categories::id), json::field("name", &Categories::name),
                               json::field("image_url", &Categories::imageUrl));
} // namespace

Categories Categories::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Categories::toJson() const
{
    return kFields.write(*this);
}
