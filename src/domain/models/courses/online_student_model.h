#pragma once

#include "domain/models/json_read.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

#include <QString>

#include <optional>
#include <vector>

// One student enrolled in a course, as the course's students list shows them. Both keys are
// written back, nulls included.
struct OnlineStudentData
{
    std::optional<QString> name;
    // The address of the student's picture.
    std::optional<QString> profile;

    static OnlineStudentData fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const OnlineStudentData&) const = default;
};

// One page of a course's students: the whole body of the students endpoint.
struct OnlineStudentModel
{
    std::optional<std::vector<OnlineStudentData>> data;
    std::optional<Links> links;
    std::optional<Meta> meta;

    static OnlineStudentModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
