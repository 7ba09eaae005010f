#pragma once

#include "domain/models/courses/instructor.h"
#include "presentation/screens/home/widgets/home_row.h"

#include <vector>

// The home row of the featured instructors; without any, a person-off icon and a short text.
class InstructorsList : public HomeRow
{
    Q_OBJECT
public:
    explicit InstructorsList(QWidget* parent = nullptr);

protected:
    QWidget* makeShimmer(QWidget* parent) const override;
    int itemCount() const override;
    bool itemsChanged() override;
    QWidget* makeItem(int index, QWidget* parent) const override;
    QWidget* makeEmptyView(QWidget* parent) const override;

private:
    std::vector<Instructor> m_instructors;
};
