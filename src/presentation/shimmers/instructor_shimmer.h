#pragma once

#include "presentation/shimmers/shimmer.h"

// The instructors row while the home page loads: five instructor shapes side by side (a circle and
// two bars each), not scrollable.
class InstructorShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit InstructorShimmer(QWidget* parent = nullptr);

    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
