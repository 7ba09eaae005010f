#include "domain/models/courses/instructor.h"

Instructor Instructor::fromJson(const ordered_json& json)
{
    Instructor i;
    i.id = json::text(json, "id");
    i.name = json::text(json, "name");
    i.image = json::text(json, "image");
    i.bio = json::text(json, "bio");
    i.rating = json::number(json, "rating");
    i.coursesCount = json::integer(json, "courses_count");
    i.reviewsCount = json::integer(json, "reviews_count");
    i.studentsCount = json::integer(json, "students_count");
    return i;
}

ordered_json Instructor::toJson() const
{
    ordered_json out = ordered_json::object();
    out["id"] = json::value(id);
    out["name"] = json::value(name);
    out["image"] = json::value(image);
    out["bio"] = json::value(bio);
    out["rating"] = json::value(rating);
    out["courses_count"] = json::value(coursesCount);
    out["reviews_count"] = json::value(reviewsCount);
    out["students_count"] = json::value(studentsCount);
    return out;
}
