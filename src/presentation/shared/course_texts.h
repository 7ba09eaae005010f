#pragma once

#include "domain/models/courses/course.h"

#include <QString>

#include <cstdint>
#include <optional>

// The texts the course cards build from a course. Pure functions, no views, so they are shared by
// the widget cards and the painted list rows alike.

// The price's number text and " ريال": 150 ريال, 150.0 ريال, 99.5 ريال; " ريال" when absent.
QString priceText(const std::optional<Number>& price);
QString priceText(const Course& course);

// The average rating with exactly one decimal, ties rounded up (4.25 gives 4.3, 4 gives 4.0);
// "0.0" when absent.
QString ratingText(const std::optional<Number>& rateAvg);
QString ratingText(const Course& course);

// The lesson count and " دروس". An absent count gives an empty number text, or 0 when the card
// counts absence as zero.
QString lessonsText(std::optional<std::int64_t> count, bool absentAsZero = false);
