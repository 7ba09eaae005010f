/*
 * Converts a notification to and from JSON through one field table. The read_at value is held as
 * raw JSON, so it takes any type, while a mistyped value in the other fields throws.
 */
#include "domain/models/notification/data_notfiy.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<DataNotfiy>(
    json::field("id", &DataNotfiy::id), json::field("read_at", &DataNotfiy::readAt),
    json::field("created_at", &DataNotfiy::createdAt),
    json::field("data", &DataNotfiy::data, json::Write::whenPresent));
} // namespace

DataNotfiy DataNotfiy::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "notification"));
}

ordered_json DataNotfiy::toJson() const
{
    return kFields.write(*this);
}
