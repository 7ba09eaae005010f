#pragma once

#include "presentation/shimmers/shimmer.h"

// A strip 300 high of five cards 150 x 120 that does not scroll (course lists while they load).
class CourseShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit CourseShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
