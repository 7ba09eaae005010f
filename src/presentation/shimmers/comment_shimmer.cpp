/*
 * Computes the skeleton of the comment list in design units, from the measures of the real card.
 * designSize() and boxes() count with the same step of one card plus one gap, so they must change
 * together; the Shimmer base scales, mirrors and paints the result.
 */
#include "presentation/shimmers/comment_shimmer.h"

#include "presentation/screens/course_details/widgets/comment_item_delegate.h"

#include <algorithm>

namespace {
// The card of CommentItemDelegate, so that the list takes the skeleton's place without a jump.
constexpr double kCard = CommentItemDelegate::cardUnits;
constexpr double kGap = CommentItemDelegate::gapUnits;
constexpr double kPadding = 14, kAvatar = 2 * CommentItemDelegate::avatarRadiusUnits;
} // namespace

CommentShimmer::CommentShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("commentShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSizeF CommentShimmer::designSize() const
{
    return { -1, cards * (kCard + kGap) };
}

std::vector<Shimmer::Box> CommentShimmer::boxes(double width, double) const
{
    std::vector<Box> out;
    const double textStart = kPadding + kAvatar + 12;
    // In a very narrow widget the difference is negative; at zero the bars below shrink to nothing
    // instead of getting a negative width.
    const double textWidth = std::max(0.0, width - textStart - kPadding);
    for (int i = 0; i < cards; ++i) {
        const double top = i * (kCard + kGap);
        out.push_back({ QRectF(0, top, width, kCard), 12, Box::Kind::card, 0 });
        // The radius stays 0 because the base paints a circle as the ellipse that fills its
        // rectangle.
        out.push_back({ QRectF(kPadding, top + kPadding, kAvatar, kAvatar), 0, Box::Kind::circle });
        out.push_back({ QRectF(textStart, top + kPadding + 6, std::min(140.0, textWidth), 14), 4 });
        out.push_back({ QRectF(textStart, top + kPadding + 28, std::min(88.0, textWidth), 12), 4 });
        const double lines = top + kPadding + kAvatar + 12;
        out.push_back({ QRectF(kPadding, lines, width - 2 * kPadding, 12), 4 });
        out.push_back({ QRectF(kPadding, lines + 22, (width - 2 * kPadding) * 0.6, 12), 4 });
    }
    return out;
}
