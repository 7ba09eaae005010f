#include "domain/models/courses/course.h"

#include "domain/models/json_fields.h"

namespace {
using json::Write;

constexpr auto kFields = json::fields<Course>(
    json::field("id", &Course::id), json::field("title", &Course::title),
    json::field("description", &Course::description), json::field("cover_image", &Course::coverImage),
    json::field("cover_video", &Course::coverVideo), json::field("cover_type", &Course::coverType),
    json::field("whatsapp_link", &Course::whatsappLink), json::field("telegram_link", &Course::telegramLink),
    json::field("price", &Course::price), json::field("hours", &Course::hours),
    json::field("lessons_count", &Course::lessonsCount), json::field("link", &Course::link),
    json::field("is_enrolled", &Course::isEnrolled),
    json::field("is_added_cart", &Course::isAddedCart, Write::never),
    json::field("comments_count", &Course::commentsCount),
    // The average is looked up under "rate_avg" and then under "rating", each into the one field,
    // so "rating" decides: without it the average stays empty, even for a course read back from
    // our own toJson. Both values are still type-checked.
    json::field("rate_avg", &Course::rateAvg), json::field("rating", &Course::rateAvg, Write::never),
    json::field("instructor", &Course::instructor, Write::whenPresent),
    json::field("rate", &Course::rate, Write::whenPresent),
    json::field("sections", &Course::sections, Write::whenPresent));
} // namespace

Course Course::fromJson(const ordered_json& json)
{
    return kFields.read(json);
}

ordered_json Course::toJson() const
{
    return kFields.write(*this);
}
