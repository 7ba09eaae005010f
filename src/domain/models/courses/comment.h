#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// One student's comment on a course, with the stars they gave. All four keys are written back,
// nulls included.
struct Comment
{
    std::optional<QString> name;
    // The address of the writer's picture.
    std::optional<QString> profile;
    std::optional<Number> rate;
    std::optional<QString> comment;

    static Comment fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Comment&) const = default;
};
