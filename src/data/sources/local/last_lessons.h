#pragma once

#include <QString>

#include <optional>

// The last lesson the student opened in each course, kept in the store, so that a course can be
// continued where it was left. Only the most recent `limit` courses are kept.
class LastLessons
{
public:
    static constexpr int limit = 200;

    // The id of the last lesson opened in the course; none when nothing is kept for it.
    static std::optional<QString> of(const QString& courseId);
    // Keeps `lessonId` as the last lesson opened in the course (nothing without both ids).
    static void remember(const QString& courseId, const QString& lessonId);
    static void forget(const QString& courseId);
};
