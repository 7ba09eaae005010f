#pragma once

#include <QString>

// Builders of the endpoint paths that carry an identifier, relative to the API base. The
// identifier always becomes exactly one path segment: every character outside the unreserved set
// is percent-escaped (UTF-8), so an identifier such as "7/../../auth/logout" or "1?x=y" stays
// inside its own endpoint.
class EndPoints
{
public:
    static QString showCourse(const QString& id);
    static QString courseComments(const QString& id);
    static QString onlineStudent(const QString& id);
    static QString courseQuestions(const QString& id);
    static QString lesson(const QString& id);
    static QString getExam(const QString& id);
    static QString instructorDetails(const QString& id);
    static QString instructorReviews(const QString& id);
    static QString deleteCart(const QString& id);
    static QString deleteDevice(const QString& id);
    static QString deleteNoification(const QString& id);
    static QString transactionsShow(const QString& id);
    // The content page with this key ("terms", "about", ...).
    static QString cmsPage(const QString& key);

    // The identifier as one escaped path segment.
    static QString segment(const QString& id);
};
