/*
 * Reads and writes one course comment through a single table, so a key renamed or added there
 * changes for both directions at once.
 */
#include "domain/models/courses/comment.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields
    = json::fields<Comment>(json::field("name", &Comment::name), json::field("profile", &Comment::profile),
                            json::field("rate", &Comment::rate), json::field("comment", &Comment::comment));
} // namespace

Comment Comment::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Comment::toJson() const
{
    return kFields.write(*this);
}
