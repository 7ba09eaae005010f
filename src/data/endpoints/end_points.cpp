#include "data/endpoints/end_points.h"

#include <QUrl>

QString EndPoints::segment(const QString& id)
{
    // "." and ".." are escaped too: as whole segments they would step out of the endpoint.
    // (The HTTP service also refuses any path whose segment decodes to a dot segment.)
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        return QString(id).replace(u'.', QLatin1String("%2E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString EndPoints::showCourse(const QString& id)
{
    return QStringLiteral("course/") + segment(id);
}

QString EndPoints::courseComments(const QString& id)
{
    return QStringLiteral("course/") + segment(id) + QStringLiteral("/comments");
}

QString EndPoints::onlineStudent(const QString& id)
{
    return QStringLiteral("course/") + segment(id) + QStringLiteral("/online-students");
}

QString EndPoints::courseQuestions(const QString& id)
{
    return QStringLiteral("course/") + segment(id) + QStringLiteral("/questions");
}

QString EndPoints::lesson(const QString& id)
{
    return QStringLiteral("lesson/") + segment(id);
}

QString EndPoints::getExam(const QString& id)
{
    return QStringLiteral("exam/") + segment(id);
}

QString EndPoints::instructorDetails(const QString& id)
{
    return QStringLiteral("instructors/") + segment(id);
}

QString EndPoints::instructorReviews(const QString& id)
{
    return QStringLiteral("instructors/") + segment(id) + QStringLiteral("/reviews");
}

QString EndPoints::deleteCart(const QString& id)
{
    return QStringLiteral("cart/") + segment(id);
}

QString EndPoints::deleteDevice(const QString& id)
{
    return QStringLiteral("devices/") + segment(id);
}

QString EndPoints::deleteNoification(const QString& id)
{
    return QStringLiteral("notification/") + segment(id);
}

QString EndPoints::transactionsShow(const QString& id)
{
    return QStringLiteral("transaction/") + segment(id);
}

QString EndPoints::cmsPage(const QString& key)
{
    return QStringLiteral("page/") + segment(key);
}
