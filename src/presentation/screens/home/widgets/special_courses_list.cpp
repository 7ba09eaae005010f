#include "presentation/screens/home/widgets/special_courses_list.h"

#include "core/themes/app_colors.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"

SpecialCoursesList::SpecialCoursesList(QWidget* parent) : NewCoursesList(NoInit {}, parent)
{
    setObjectName(QStringLiteral("specialCoursesList"));
    init();
}

std::vector<Course> SpecialCoursesList::currentCourses() const
{
    const auto& model = cubit().homeModel;
    return model && model->featuredCourses ? *model->featuredCourses : std::vector<Course> {};
}

QWidget* SpecialCoursesList::makeEmptyView(QWidget* parent) const
{
    auto* text = new CustomText(QStringLiteral("لا توجد دورات مميزة متاحة"), TextStyleEnum::normal, parent);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setFontSize(16);
    text->setAlignment(Qt::AlignCenter);
    return text;
}
