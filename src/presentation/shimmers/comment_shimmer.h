#pragma once

#include "presentation/shimmers/shimmer.h"

// Five comment cards that do not scroll (a course's comments while they load): a round picture, a
// name and a row of stars beside it, and two lines of text below.
class CommentShimmer : public Shimmer
{
    Q_OBJECT
public:
    static constexpr int cards = 5;

    explicit CommentShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
