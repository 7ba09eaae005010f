#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <cstdint>
#include <optional>

// One block of a lesson. What `content` holds depends on the kind: the address of a video, an
// audio or a document, an HTML text, the address of a picture, or an exam's id.
struct LessonContent
{
    // The kinds a lesson block can be. The server's type is compared exactly, case included:
    // anything else is `unknown` and shows nothing.
    enum class Kind { video, audio, file, text, image, exam, unknown };

    std::optional<QString> content;
    // A picture for the block; the video block shows it.
    std::optional<QString> thumbnail;
    std::optional<QString> type;
    // Whether the signed-in user is enrolled in the lesson's course; only exam blocks read it, and
    // it is never written back.
    std::optional<bool> isEnrolled;
    // The position the server gives; blocks are shown in the order of the reply, not by this.
    std::optional<std::int64_t> sort;

    Kind kind() const;

    // Throws JsonTypeError when the value is not an object or a value has another type.
    static LessonContent fromJson(const ordered_json& o);
    // "content", "thumbnail", "type" and "sort", in that order, nulls included.
    ordered_json toJson() const;

    bool operator==(const LessonContent&) const = default;
};
