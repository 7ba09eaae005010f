/*
 * Turns an instructor's fields and a review's rating, name and date into the texts and stars the
 * pages show. The functions keep no state and build on each other: gridDescription() uses
 * showsRating(), ratingText() and coursesBadge(), so the spoken text follows the same rules as the
 * visible card. Absent values get a fallback text, a zero or an empty string.
 */
#include "domain/models/instructors/instructor_texts.h"

#include <cmath>

namespace instructor_texts {

QString ratingText(const std::optional<Number>& rating)
{
    // QString::number ignores the user's locale, so the decimal sign is a point here too.
    return QString::number(rating ? rating->toDouble() : 0.0, 'f', 1);
}

QString countText(const std::optional<std::int64_t>& count)
{
    return QString::number(count.value_or(0));
}

QString gridName(const Instructor& instructor)
{
    return instructor.name.value_or(QStringLiteral("Unknown"));
}

QString detailsName(const Instructor& instructor)
{
    return instructor.name.value_or(QStringLiteral("Unknown Instructor"));
}

bool showsRating(const Instructor& instructor)
{
    return instructor.rating && instructor.rating->toDouble() > 0;
}

QString coursesBadge(const Instructor& instructor)
{
    // A negative count is treated like 0 and gives no badge.
    if (!instructor.coursesCount || *instructor.coursesCount <= 0)
        return {};
    return QString::number(*instructor.coursesCount) + QStringLiteral(" دورة");
}

QString gridDescription(const Instructor& instructor)
{
    // Collecting the parts first puts the comma only between two of them; with neither, the result
    // is empty.
    QStringList parts;
    if (showsRating(instructor))
        parts << QStringLiteral("التقييم ") + ratingText(instructor.rating);
    if (const QString badge = coursesBadge(instructor); !badge.isEmpty())
        parts << badge;
    return parts.join(QStringLiteral("، "));
}

QString coursesTabLabel(const Instructor& instructor)
{
    // Unlike the badge, the tab also shows a count of 0.
    return QStringLiteral("الدورات (") + countText(instructor.coursesCount) + QLatin1Char(')');
}

QString reviewsTabLabel(const Instructor& instructor)
{
    return QStringLiteral("التقييمات (") + countText(instructor.reviewsCount) + QLatin1Char(')');
}

QString searchResultLine(const QString& searchText)
{
    return QStringLiteral("نتائج البحث عن \"") + searchText + QLatin1Char('"');
}

QString noResultsLine(const QString& searchText)
{
    return QStringLiteral("لا توجد نتائج للبحث عن \"") + searchText + QLatin1Char('"');
}

std::array<Star, 5> starsOf(const std::optional<Number>& rating)
{
    const double r = rating ? rating->toDouble() : 0.0;
    const double whole = std::floor(r);
    std::array<Star, 5> out {};
    // For 3.5, whole is 3: stars 0 to 2 are full, star 3 is half since 3.5 > 3, and star 4 is
    // empty. The size of the fraction does not matter, so 4.1 and 4.9 look alike; above 5 all are
    // full, below 0 all are empty.
    for (int i = 0; i < 5; ++i)
        out[std::size_t(i)] = i < whole ? Star::full : r > i ? Star::half : Star::empty;
    return out;
}

QString studentName(const std::optional<QString>& name)
{
    return name.value_or(QStringLiteral("طالب مجهول"));
}

QString reviewAge(const QString& createdAt, const QDateTime& now)
{
    const QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    // Without this check msecsTo() would return 0 for an invalid date, and the review would read
    // as just written.
    if (!at.isValid())
        return {};
    const qint64 ms = at.msecsTo(now);
    // Whole units, truncated toward zero: a date to come gives a negative count and reads "الآن".
    const qint64 days = ms / (24LL * 3600 * 1000);
    // 30 days still read as days; 31 / 30 gives 1 month and 60 / 30 gives 2.
    if (days >= 31)
        return QString::number(days / 30) + QStringLiteral(" شهر");
    if (days >= 1)
        return QString::number(days) + QStringLiteral(" يوم");
    const qint64 hours = ms / (3600LL * 1000);
    if (hours >= 1)
        return QString::number(hours) + QStringLiteral(" ساعة");
    return QStringLiteral("الآن");
}

} // namespace instructor_texts
