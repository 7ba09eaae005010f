#pragma once

#include "presentation/shimmers/shimmer.h"

// The shape of a course card: a picture block as wide as the card and 100 high, then text lines.
class CourseHorizontalShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit CourseHorizontalShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
