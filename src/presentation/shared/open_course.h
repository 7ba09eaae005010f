#pragma once

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course.h"
#include "domain/models/home/categories.h"

// What a tap on any course card does: open the course's details, with "" for a course without id.
inline void openCourseDetails(const Course& course)
{
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::courseDetails, CourseDetailsArgs { course.id.value_or(QString()) });
}

// What a tap on a category does (home tiles and the categories grid): the course list of that
// category, titled with its name, the integer id passed as text.
inline void openCategoryCourses(const Categories& category)
{
    CoursesScreenArgs args;
    if (category.id)
        args.categoryId = QString::number(*category.id);
    args.title = category.name;
    args.mode = QStringLiteral("all");
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::coursesScreen, args);
}
