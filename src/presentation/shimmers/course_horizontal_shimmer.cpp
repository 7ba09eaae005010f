/*
 * Describes one course card for the Shimmer base to paint, with a fixed picture height and line
 * widths that follow the given width.
 */
#include "presentation/shimmers/course_horizontal_shimmer.h"

namespace {
constexpr double kWidth = 220, kPicture = 100, kRadius = 12;
} // namespace

CourseHorizontalShimmer::CourseHorizontalShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("courseHorizontalShimmer"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSizeF CourseHorizontalShimmer::designSize() const
{
    return { kWidth, kPicture + 90 };
}

std::vector<Shimmer::Box> CourseHorizontalShimmer::boxes(double width, double) const
{
    // At the design width of 220 the lines are 204, 122.4 and 81.6 wide, and the last ends at 172.
    return {
        { QRectF(0, 0, width, kPicture), kRadius },
        { QRectF(8, kPicture + 12, width - 16, 16), 4 },
        { QRectF(8, kPicture + 38, (width - 16) * 0.6, 12), 4 },
        { QRectF(8, kPicture + 60, (width - 16) * 0.4, 12), 4 },
    };
}
