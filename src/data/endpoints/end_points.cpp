/*
 * Builds endpoint paths around an identifier. Each builder gives its fixed head and optional tail
 * to withId, which gets the escaped identifier from segment, and segment relies on isPlainId. A
 * rejected identifier becomes an empty text there and stays empty on the way up, so a builder
 * returns a whole path or nothing.
 */
#include "data/endpoints/end_points.h"

#include <QUrl>

namespace {
// head + the identifier's segment + tail, or "" when the identifier is not plain.
QString withId(QLatin1StringView head, const QString& id, QLatin1StringView tail = {})
{
    const QString segment = EndPoints::segment(id);
    // Without this stop a rejected identifier would still produce a path, such as
    // course//comments.
    if (segment.isEmpty())
        return {};
    return head + segment + tail;
}
} // namespace

bool EndPoints::isPlainId(const QString& id)
{
    if (id.isEmpty() || id.size() > 256)
        return false;
    // Going by code points keeps a letter outside the basic plane whole; its two surrogate halves
    // would not count as letters.
    for (const char32_t c : id.toUcs4())
        if (!QChar::isLetterOrNumber(c) && c != U'-' && c != U'_')
            return false;
    return true;
}

QString EndPoints::segment(const QString& id)
{
    if (!isPlainId(id))
        return {};
    // Percent-encoding yields only ASCII, so the Latin-1 conversion loses nothing: é becomes
    // %C3%A9, while a-1_b stays as it is.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString EndPoints::showCourse(const QString& id)
{
    return withId(QLatin1StringView("course/"), id);
}

QString EndPoints::courseComments(const QString& id)
{
    // The identifier 42 gives course/42/comments.
    return withId(QLatin1StringView("course/"), id, QLatin1StringView("/comments"));
}

QString EndPoints::onlineStudent(const QString& id)
{
    return withId(QLatin1StringView("course/"), id, QLatin1StringView("/online-students"));
}

QString EndPoints::courseQuestions(const QString& id)
{
    return withId(QLatin1StringView("course/"), id, QLatin1StringView("/questions"));
}

QString EndPoints::lesson(const QString& id)
{
    return withId(QLatin1StringView("lesson/"), id);
}

QString EndPoints::getExam(const QString& id)
{
    return withId(QLatin1StringView("exam/"), id);
}

QString EndPoints::instructorDetails(const QString& id)
{
    return withId(QLatin1StringView("instructors/"), id);
}

QString EndPoints::instructorReviews(const QString& id)
{
    return withId(QLatin1StringView("instructors/"), id, QLatin1StringView("/reviews"));
}

QString EndPoints::deleteCart(const QString& id)
{
    return withId(QLatin1StringView("cart/"), id);
}

QString EndPoints::deleteDevice(const QString& id)
{
    return withId(QLatin1StringView("devices/"), id);
}

QString EndPoints::deleteNoification(const QString& id)
{
    return withId(QLatin1StringView("notification/"), id);
}

QString EndPoints::transactionsShow(const QString& id)
{
    return withId(QLatin1StringView("transaction/"), id);
}

QString EndPoints::cmsPage(const QString& key)
{
    return withId(QLatin1StringView("page/"), key);
}
