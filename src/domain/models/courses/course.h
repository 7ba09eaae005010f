#pragma once

#include "domain/models/courses/instructor.h"
#include "domain/models/courses/rate.h"
#include "domain/models/courses/sections.h"
#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The one definition of a course, shared by the home page, the lists, the details screen, the cart,
// the user's courses and the instructor pages. A default-constructed Course (all fields null) is
// the placeholder of a course that has not loaded.
//
// Flags are three-valued: views compare them with true or false explicitly, so null is neither.
struct Course
{
    // Course identifiers are text (category identifiers are integers).
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> coverImage;
    std::optional<QString> coverVideo;
    std::optional<QString> coverType;
    std::optional<QString> whatsappLink;
    std::optional<QString> telegramLink;
    std::optional<Number> price;
    std::optional<Number> hours;
    std::optional<std::int64_t> lessonsCount;
    std::optional<QString> link;
    std::optional<bool> isEnrolled;
    // Read from the server and set after a successful add to cart; never written back.
    std::optional<bool> isAddedCart;
    std::optional<Rate> rate;
    std::optional<std::int64_t> commentsCount;
    // Written back as "rate_avg"; read from "rate_avg" and then "rating", so "rating" decides.
    std::optional<Number> rateAvg;
    std::optional<Instructor> instructor;
    std::optional<std::vector<Sections>> sections;

    // Throws JsonTypeError when a value has another JSON type than the field.
    static Course fromJson(const ordered_json& json);
    ordered_json toJson() const;

    bool operator==(const Course&) const = default;
};
