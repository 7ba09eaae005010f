/*
 * Describes a course row with text between a picture and a circle, in its own pair of greys. No
 * box of the card kind is returned, so the base paints the shapes without a white surface under
 * them.
 */
#include "presentation/shimmers/modern_course_shimmer.h"

#include "core/themes/app_colors.h"

namespace {
constexpr double kSide = 16, kVertical = 8, kPad = 12, kPicture = 80, kCircle = 60, kGap = 12;
} // namespace

ModernCourseShimmer::ModernCourseShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("modernCourseShimmer"));
    setColors(AppColors::greyShade(200), AppColors::greyShade(100));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSizeF ModernCourseShimmer::designSize() const
{
    return { -1, 2 * kVertical + 2 * kPad + kPicture };
}

std::vector<Shimmer::Box> ModernCourseShimmer::boxes(double width, double) const
{
    // Used only to place the shapes inside its padding.
    const QRectF card(kSide, kVertical, width - 2 * kSide, 2 * kPad + kPicture);
    const double top = card.top() + kPad;
    const double textX = card.left() + kPad + kPicture + kGap;
    const double circleX = card.right() - kPad - kCircle;
    // For a width of 400 the text starts at 120 and the circle at 312, which leaves 180; the three
    // lines are then 180, 126 and 81 wide.
    const double textW = qMax(0.0, circleX - kGap - textX);
    return {
        { QRectF(card.left() + kPad, top, kPicture, kPicture), 10 },
        { QRectF(textX, top + 8, textW, 16), 4 },
        { QRectF(textX, top + 36, textW * 0.7, 12), 4 },
        { QRectF(textX, top + 58, textW * 0.45, 12), 4 },
        { QRectF(circleX, top + (kPicture - kCircle) / 2, kCircle, kCircle), 0, Box::Kind::circle },
    };
}
