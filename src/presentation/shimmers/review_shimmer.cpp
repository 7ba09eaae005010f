/*
 * Computes the skeleton of the review list from the measures of the real card. designSize() and
 * boxes() share the step of one card plus one gap, so a change to one must be made in the other;
 * the Shimmer base paints the result.
 */
#include "presentation/shimmers/review_shimmer.h"

#include "presentation/screens/mentor_details/widgets/review_card.h"

#include <algorithm>

namespace {
// The card of ReviewCard, so that the list takes the skeleton's place without a jump.
constexpr double kCard = ReviewCard::cardUnits;
constexpr double kGap = ReviewCard::gapUnits;
constexpr double kPadding = ReviewCard::paddingUnits, kAvatar = ReviewCard::avatarUnits;
} // namespace

ReviewShimmer::ReviewShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("reviewShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSizeF ReviewShimmer::designSize() const
{
    return { -1, cards * (kCard + kGap) };
}

std::vector<Shimmer::Box> ReviewShimmer::boxes(double width, double) const
{
    std::vector<Box> out;
    const double textStart = kPadding + kAvatar + 12;
    // Kept at zero or more, because the bar widths below are taken from it.
    const double inner = std::max(0.0, width - 2 * kPadding);
    for (int i = 0; i < cards; ++i) {
        const double top = i * (kCard + kGap);
        out.push_back({ QRectF(0, top, width, kCard), 12, Box::Kind::card, 2 });
        out.push_back({ QRectF(kPadding, top + kPadding, kAvatar, kAvatar), 0, Box::Kind::circle });
        // The fixed widths give way in a narrow card: with 240 inside, this bar is 120 instead of
        // 140 and the next one 80 instead of 96.
        out.push_back({ QRectF(textStart, top + kPadding + 4, std::min(140.0, inner / 2), 14), 4 });
        out.push_back({ QRectF(textStart, top + kPadding + 26, std::min(96.0, inner / 3), 12), 4 });
        // Placed from the far edge, so it ends exactly at the padding whatever the width.
        out.push_back({ QRectF(width - kPadding - 50, top + kPadding + 4, 50, 10), 4 });
        const double below = top + kPadding + kAvatar + 10;
        // A radius of half the height gives the bar round ends.
        out.push_back({ QRectF(kPadding, below, std::min(160.0, inner / 2), 22), 11 });
        out.push_back({ QRectF(kPadding, below + 34, inner, 12), 4 });
        out.push_back({ QRectF(kPadding, below + 56, inner * 0.6, 12), 4 });
    }
    return out;
}
