/*
 * Maps a course id to one lesson id through a StoredList entry. An empty id is never stored, and
 * of() answers it with nothing before any lookup.
 */
#include "data/sources/local/last_lessons.h"

#include "data/sources/local/stored_list.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

const QString kLastLessonsKey = QStringLiteral("lastLessons");

// {"c": course id, "l": lesson id} per course.
const StoredList& lastLessons()
{
    static const StoredList list(kLastLessonsKey, "c", LastLessons::limit, [](const json& entry) {
        // A missing "l" becomes null and fails the test. of() reads "l" as a string without
        // checking, and get() would throw on another type, so this test must stay as strict.
        const json lesson = entry.value("l", json());
        return lesson.is_string() && !lesson.get<std::string>().empty();
    });
    return list;
}
} // namespace

std::optional<QString> LastLessons::of(const QString& courseId)
{
    if (courseId.isEmpty())
        return std::nullopt;
    const std::optional<json> entry = lastLessons().find(courseId.toStdString());
    if (!entry)
        return std::nullopt;
    return QString::fromStdString((*entry)["l"].get<std::string>());
}

void LastLessons::remember(const QString& courseId, const QString& lessonId)
{
    if (courseId.isEmpty() || lessonId.isEmpty())
        return;
    lastLessons().put(json { { "c", courseId.toStdString() }, { "l", lessonId.toStdString() } });
}

void LastLessons::forget(const QString& courseId)
{
    lastLessons().remove(courseId.toStdString());
}
