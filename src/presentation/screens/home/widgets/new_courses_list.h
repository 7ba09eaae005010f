#pragma once

#include "domain/models/courses/course.h"
#include "presentation/screens/home/widgets/home_row.h"

#include <vector>

// The home row of the latest courses; it shows nothing when there are none.
class NewCoursesList : public HomeRow
{
    Q_OBJECT
public:
    explicit NewCoursesList(QWidget* parent = nullptr);

protected:
    // The courses of this row in the holder's last home load (empty without one).
    virtual std::vector<Course> currentCourses() const;
    QWidget* makeShimmer(QWidget* parent) const override;
    int itemCount() const override;
    bool itemsChanged() override;
    QWidget* makeItem(int index, QWidget* parent) const override;
    QWidget* makeEmptyView(QWidget* parent) const override;

    // Subclasses call init() themselves once their own members exist.
    struct NoInit
    {
    };
    NewCoursesList(NoInit, QWidget* parent);

private:
    std::vector<Course> m_courses;
};
