/*
 * Describes a single raised card whose text blocks take the width left beside the picture; the
 * Shimmer base does the scaling and painting.
 */
#include "presentation/shimmers/course_vertical_shimmer.h"

namespace {
constexpr double kSide = 16, kVertical = 8, kPad = 12, kPicture = 80, kGap = 12;
} // namespace

CourseVerticalShimmer::CourseVerticalShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("courseVerticalShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSizeF CourseVerticalShimmer::designSize() const
{
    // 16 for the outer margins, 24 for the padding and 80 for the picture make 120.
    return { -1, 2 * kVertical + 2 * kPad + kPicture };
}

std::vector<Shimmer::Box> CourseVerticalShimmer::boxes(double width, double) const
{
    const QRectF card(kSide, kVertical, width - 2 * kSide, 2 * kPad + kPicture);
    const double textX = card.left() + kPad + kPicture + kGap;
    // For a width of 400 the card spans 16 to 384, the text starts at 120 and is 252 wide, up to
    // the padding at 372.
    const double textW = qMax(0.0, card.right() - kPad - textX);
    const double top = card.top() + kPad;
    return {
        { card, 12, Box::Kind::card, 3 },
        { QRectF(card.left() + kPad, top, kPicture, kPicture), 8 },
        { QRectF(textX, top + 2, textW, 16), 4 },
        { QRectF(textX, top + 28, qMin(150.0, textW), 12), 4 },
        { QRectF(textX, top + kPicture - 20, qMin(60.0, textW), 12), 4 },
        { QRectF(textX + qMax(0.0, textW - 40), top + kPicture - 24, qMin(40.0, textW), 20), 4 },
    };
}
