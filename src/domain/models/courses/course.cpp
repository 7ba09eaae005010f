#include "domain/models/courses/course.h"

Course Course::fromJson(const ordered_json& json)
{
    Course c;
    c.id = json::text(json, "id");
    c.title = json::text(json, "title");
    c.description = json::text(json, "description");
    c.coverImage = json::text(json, "cover_image");
    c.coverVideo = json::text(json, "cover_video");
    c.coverType = json::text(json, "cover_type");
    c.whatsappLink = json::text(json, "whatsapp_link");
    c.telegramLink = json::text(json, "telegram_link");
    c.price = json::number(json, "price");
    c.hours = json::number(json, "hours");
    c.lessonsCount = json::integer(json, "lessons_count");
    c.link = json::text(json, "link");
    c.isEnrolled = json::flag(json, "is_enrolled");
    c.isAddedCart = json::flag(json, "is_added_cart");
    c.rate = json::record<Rate>(json, "rate");
    c.commentsCount = json::integer(json, "comments_count");
    // The average is looked up under "rate_avg" and then under "rating", each into the one field,
    // so "rating" decides: without it the average stays empty, even for a course read back from
    // our own toJson. Both values are still type-checked.
    c.rateAvg = json::number(json, "rate_avg");
    c.rateAvg = json::number(json, "rating");
    c.instructor = json::record<Instructor>(json, "instructor");
    c.sections = json::list<Sections>(json, "sections");
    return c;
}

ordered_json Course::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["title"] = json::value(title);
    out["description"] = json::value(description);
    out["cover_image"] = json::value(coverImage);
    out["cover_video"] = json::value(coverVideo);
    out["cover_type"] = json::value(coverType);
    out["whatsapp_link"] = json::value(whatsappLink);
    out["telegram_link"] = json::value(telegramLink);
    out["price"] = json::value(price);
    out["hours"] = json::value(hours);
    out["lessons_count"] = json::value(lessonsCount);
    out["link"] = json::value(link);
    out["is_enrolled"] = json::value(isEnrolled);
    out["comments_count"] = json::value(commentsCount);
    out["rate_avg"] = json::value(rateAvg);
    if (instructor)
        out["instructor"] = instructor->toJson();
    if (rate)
        out["rate"] = rate->toJson();
    if (sections)
        out["sections"] = json::values(*sections);
    return out;
}
