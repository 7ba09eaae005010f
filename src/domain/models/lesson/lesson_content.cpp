/*
 * Reads and writes one lesson block through a field table, and turns its type text into a Kind on
 * demand. The text itself is what is stored, so a type that kind() reports as unknown still
 * survives a round trip unchanged.
 */
#include "domain/models/lesson/lesson_content.h"

#include "domain/models/json_fields.h"

#include <array>
#include <utility>

namespace {
// Since is_enrolled is read but not written, a block that goes through toJson and back loses that
// flag.
constexpr auto kFields = json::fields<LessonContent>(
    json::field("content", &LessonContent::content), json::field("thumbnail", &LessonContent::thumbnail),
    json::field("type", &LessonContent::type),
    json::field("is_enrolled", &LessonContent::isEnrolled, json::Write::never),
    json::field("sort", &LessonContent::sort));

// A new Kind needs a row here too, or kind() keeps returning unknown for its text.
constexpr std::array<std::pair<const char*, LessonContent::Kind>, 6> kKinds { {
    { "video", LessonContent::Kind::video },
    { "audio", LessonContent::Kind::audio },
    { "file", LessonContent::Kind::file },
    { "text", LessonContent::Kind::text },
    { "image", LessonContent::Kind::image },
    { "exam", LessonContent::Kind::exam },
} };
} // namespace

LessonContent::Kind LessonContent::kind() const
{
    if (!type)
        return Kind::unknown;
    for (const auto& [name, kind] : kKinds)
        if (*type == QLatin1StringView(name))
            return kind;
    return Kind::unknown;
}

LessonContent LessonContent::fromJson(const ordered_json& o)
{
    return kFields.read(json::object(o, "lesson block"));
}

ordered_json LessonContent::toJson() const
{
    return kFields.write(*this);
}
