#pragma once

#include "presentation/shimmers/shimmer.h"

// Eight rounded rows 120 high that do not scroll (the devices list while it loads).
class ListShimmer : public Shimmer
{
    Q_OBJECT
public:
    explicit ListShimmer(QWidget* parent = nullptr);
    std::vector<Box> boxes(double width, double height) const override;
    QSizeF designSize() const override;
};
