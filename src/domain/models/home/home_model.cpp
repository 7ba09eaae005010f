#include "domain/models/home/home_model.h"

HomeModel HomeModel::fromJson(const ordered_json& json)
{
    HomeModel m;
    m.categories = json::list<Categories>(json, "categories");
    m.instructors = json::list<Instructor>(json, "instructors");
    m.courses = json::list<Course>(json, "courses");
    m.featuredCourses = json::list<Course>(json, "featured_courses");
    m.banners = json::list<BannerModel>(json, "banners");
    return m;
}

ordered_json HomeModel::toJson() const
{
    ordered_json out = ordered_json::object();
    if (categories)
        out["categories"] = json::values(*categories);
    if (courses)
        out["courses"] = json::values(*courses);
    if (featuredCourses)
        out["featured_courses"] = json::values(*featuredCourses);
    if (banners)
        out["banners"] = json::values(*banners);
    return out;
}
