#pragma once

#include "presentation/screens/home/widgets/new_courses_list.h"

// The home row of the featured courses; without any it says so.
class SpecialCoursesList : public NewCoursesList
{
    Q_OBJECT
public:
    explicit SpecialCoursesList(QWidget* parent = nullptr);

protected:
    std::vector<Course> currentCourses() const override;
    QWidget* makeEmptyView(QWidget* parent) const override;
};
