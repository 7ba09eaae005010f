/*
 * Turns an enrolment into the texts and ring fraction of its card. progressOf supplies the number
 * that the percentage, ring and link functions take, and the other functions replace missing
 * course data with fallback texts.
 */
#include "domain/models/courses/enrolment_texts.h"

#include <algorithm>
#include <cmath>

namespace enrolment_texts {

double progressOf(const CourseWithProgress& enrolment)
{
    if (!enrolment.progress)
        return 0;
    const double p = enrolment.progress->toDouble();
    // Clamping lets NaN through, so it has to be stopped here, before percentText casts to an
    // integer.
    return std::isfinite(p) ? p : 0;
}

QString percentText(double progress)
{
    // Whole numbers only; a value beyond what a percentage can be is shown as its bound.
    const double whole = std::trunc(std::clamp(progress, -1e9, 1e9));
    return QString::number(static_cast<qint64>(whole)) + QLatin1Char('%');
}

double ringFraction(double progress)
{
    // 45.7 gives 0.457; 120 gives 1 and -5 gives 0.
    return std::clamp(progress / 100.0, 0.0, 1.0);
}

QString linkText(double progress)
{
    // Tests the untruncated value, so 0.4 reads as started although percentText shows 0%.
    return progress > 0 ? QStringLiteral("اكمل الدورة") : QStringLiteral("ابدأ الدورة");
}

QString titleOf(const CourseWithProgress& enrolment)
{
    if (enrolment.course && enrolment.course->title)
        return *enrolment.course->title;
    return QStringLiteral("Course Title");
}

QString instructorOf(const CourseWithProgress& enrolment)
{
    if (enrolment.course && enrolment.course->instructor && enrolment.course->instructor->name)
        return *enrolment.course->instructor->name;
    return QStringLiteral("Unknown Instructor");
}

QString courseIdOf(const CourseWithProgress& enrolment)
{
    return enrolment.course ? enrolment.course->id.value_or(QString()) : QString();
}

} // namespace enrolment_texts
