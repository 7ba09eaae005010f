#include "presentation/shimmers/course_shimmer.h"

namespace {
constexpr int kCards = 5;
constexpr double kHeight = 300, kCardW = 150, kCardH = 120, kGap = 16, kRadius = 12;
} // namespace

CourseShimmer::CourseShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("courseShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSizeF CourseShimmer::designSize() const
{
    return { -1, kHeight };
}

std::vector<Shimmer::Box> CourseShimmer::boxes(double, double) const
{
    // The cards line up from the start edge; those past the end are cut off, like a list that does
    // not scroll.
    std::vector<Box> out;
    for (int i = 0; i < kCards; ++i)
        out.push_back({ QRectF(kGap + i * (kCardW + kGap), kGap, kCardW, kCardH), kRadius });
    return out;
}
