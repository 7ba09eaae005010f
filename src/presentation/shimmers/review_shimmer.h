#pragma once

#include "presentation/shimmers/shimmer.h"

// Five review cards that do not scroll (an instructor's reviews while they load): a circle of 44,
// bars for the name and the stars, a short bar at the trailing end, a bar for the course chip and
// two for the comment.
class ReviewShimmer : public Shimmer
{
    Q_OBJECT
public:
    static constexpr int cards = 5;

    explicit ReviewShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
