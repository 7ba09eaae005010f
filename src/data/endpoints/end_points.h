#pragma once

#include <QString>

// Builders of the endpoint paths that carry an identifier, relative to the API base. An identifier
// from a link or a record is taken only when it is plain: letters, digits, "-" and "_". Anything
// else (a "/", "%", ".", "?", "#", a blank, an empty text) yields an empty path, which the HTTP
// service refuses before a request is made; the caller sees a failed call.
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

    // Letters and digits (of any script), "-" and "_"; at least one character.
    static bool isPlainId(const QString& id);
    // A plain identifier as one path segment (letters outside ASCII percent-escaped as UTF-8); empty
    // for an identifier that is not plain.
    static QString segment(const QString& id);
};
