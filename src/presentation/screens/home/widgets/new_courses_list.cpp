#include "presentation/screens/home/widgets/new_courses_list.h"

#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/shared/new_course_item_horizontal.h"
#include "presentation/shimmers/course_horizontal_shimmer.h"

namespace {
constexpr double kRowHeight = 200;
} // namespace

NewCoursesList::NewCoursesList(QWidget* parent) : HomeRow(kRowHeight, parent)
{
    setObjectName(QStringLiteral("newCoursesList"));
    init();
}

NewCoursesList::NewCoursesList(NoInit, QWidget* parent) : HomeRow(kRowHeight, parent) { }

std::vector<Course> NewCoursesList::currentCourses() const
{
    const auto& model = cubit().homeModel;
    return model && model->courses ? *model->courses : std::vector<Course> {};
}

QWidget* NewCoursesList::makeShimmer(QWidget* parent) const
{
    return new CourseHorizontalShimmer(parent);
}

int NewCoursesList::itemCount() const
{
    return int(m_courses.size());
}

bool NewCoursesList::itemsChanged()
{
    std::vector<Course> now = currentCourses();
    if (now == m_courses)
        return false;
    m_courses = std::move(now);
    return true;
}

QWidget* NewCoursesList::makeItem(int index, QWidget* parent) const
{
    return new NewCourseItemHorizontal(m_courses[index], parent);
}

QWidget* NewCoursesList::makeEmptyView(QWidget*) const
{
    return nullptr;
}
