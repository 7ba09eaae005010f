#pragma once

#include "presentation/shimmers/shimmer.h"

// A raised card with an 80 x 80 picture and, beside it, a title line, a 150 x 12 line and a row of 60 x 12
// and 40 x 20 blocks.
class CourseVerticalShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit CourseVerticalShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
