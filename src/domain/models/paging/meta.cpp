/*
 * Converts the paging details of a list to and from JSON through one field table, whose order is
 * also the output order. An empty "links" array is still written as [], unlike an absent one.
 */
#include "domain/models/paging/meta.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<Meta>(
    json::field("current_page", &Meta::currentPage), json::field("from", &Meta::from),
    json::field("last_page", &Meta::lastPage), json::field("links", &Meta::links, json::Write::whenPresent),
    json::field("path", &Meta::path), json::field("per_page", &Meta::perPage), json::field("to", &Meta::to),
    json::field("total", &Meta::total));
} // namespace

Meta Meta::fromJson(const ordered_json& value)
{
    return kFields.read(json::object(value, "meta"));
}

ordered_json Meta::toJson() const
{
    return kFields.write(*this);
}
