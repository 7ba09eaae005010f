#pragma once

#include "domain/models/courses/instructor.h"
#include "domain/models/json_read.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the instructor pages write about an instructor and a review, worked out apart from the
// views so that every rule is in one place.
namespace instructor_texts {

// A rating with exactly one decimal: 4 gives "4.0", 4.56 "4.6"; "0.0" when absent.
QString ratingText(const std::optional<Number>& rating);
// A count in decimal digits; "0" when absent.
QString countText(const std::optional<std::int64_t>& count);

// The grid card's name: the instructor's, or "Unknown".
QString gridName(const Instructor& instructor);
// The details page's name: the instructor's, or "Unknown Instructor".
QString detailsName(const Instructor& instructor);
// Whether the grid card shows its star line: a rating above 0.
bool showsRating(const Instructor& instructor);
// The grid card's badge: the course count, a blank and "دورة"; empty (no badge) for 0 or none.
QString coursesBadge(const Instructor& instructor);
// What a screen reader reads after a grid card's name: its rating and its courses, when shown.
QString gridDescription(const Instructor& instructor);

// The details page's tabs: "الدورات (5)" and "التقييمات (12)", 0 when the count is absent.
QString coursesTabLabel(const Instructor& instructor);
QString reviewsTabLabel(const Instructor& instructor);

// The line under the search field: نتائج البحث عن "text" (the text as typed).
QString searchResultLine(const QString& searchText);
// The empty grid's first line for a search: لا توجد نتائج للبحث عن "text".
QString noResultsLine(const QString& searchText);

enum class Star { full, half, empty };
// The five stars of a review: the whole part of the rating full, then a half star when the rating
// goes beyond it, the rest empty (3.5 gives three full, a half and an empty one).
std::array<Star, 5> starsOf(const std::optional<Number>& rating);

// A review's student: the name, or "طالب مجهول".
QString studentName(const std::optional<QString>& name);
// The age of a review written at `createdAt` (ISO 8601) as seen at `now`: "5 ساعة", "3 يوم",
// "1 شهر" (a month is 30 days, from 31 days on; there is no year), "الآن" under an hour or for a
// date to come; empty when the text is not a date-time.
QString reviewAge(const QString& createdAt, const QDateTime& now);

} // namespace instructor_texts
