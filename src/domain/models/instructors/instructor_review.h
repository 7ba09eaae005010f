#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>

// One review that a student left for an instructor. The rating is always a decimal: any JSON number
// is read (4 becomes 4.0) and it is written back as one. All seven keys are written back, nulls
// included.
struct InstructorReview
{
    std::optional<QString> id;
    std::optional<QString> studentName;
    // The address of the student's picture.
    std::optional<QString> studentImage;
    std::optional<Number> rating;
    std::optional<QString> comment;
    // ISO 8601 date-time of the review.
    std::optional<QString> createdAt;
    // The title of the course the review was left in.
    std::optional<QString> courseName;

    // Throws JsonTypeError when the value is not an object or a field has another JSON type.
    static InstructorReview fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const InstructorReview&) const = default;
};
