#pragma once

#include "presentation/shimmers/shimmer.h"

// The shape of a course-with-progress card: an 80 x 80 picture, text lines and a 60 x 60 circle.
class ModernCourseShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit ModernCourseShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
