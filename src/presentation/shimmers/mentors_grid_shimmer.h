#pragma once

#include "presentation/shimmers/shimmer.h"

// The instructors grid while its first page loads: twelve white cards in the grid's three columns
// (not scrollable), each with a circle of 60 and three bars of decreasing width.
class MentorsGridShimmer : public Shimmer
{
    Q_OBJECT
public:
    static constexpr int cells = 12;
    static constexpr int columns = 3;

    explicit MentorsGridShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
