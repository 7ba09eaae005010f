/*
 * Maps a page of comments to and from JSON through one table, in which each of the three parts is
 * optional and is written only when it holds a value.
 */
#include "domain/models/courses/comments_model.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields
    = json::fields<CommentsModel>(json::field("data", &CommentsModel::data, Write::whenPresent),
                                  json::field("links", &CommentsModel::links, Write::whenPresent),
                                  json::field("meta", &CommentsModel::meta, Write::whenPresent));
} // namespace

CommentsModel CommentsModel::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json CommentsModel::toJson() const
{
    return kFields.write(*this);
}
