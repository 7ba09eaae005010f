#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/courses/instructor.h"
#include "domain/models/home/banner_model.h"
#include "domain/models/home/categories.h"
#include "domain/models/json_read.h"

#include <optional>
#include <vector>

// The home body: banners, categories, the latest and featured courses and the featured
// instructors, all read from the top level of the reply.
struct HomeModel
{
    std::optional<std::vector<Categories>> categories;
    // The latest courses.
    std::optional<std::vector<Course>> courses;
    std::optional<std::vector<Course>> featuredCourses;
    std::optional<std::vector<BannerModel>> banners;
    // Shown on the home page but never written back.
    std::optional<std::vector<Instructor>> instructors;

    static HomeModel fromJson(const ordered_json& json);
    ordered_json toJson() const;
};
