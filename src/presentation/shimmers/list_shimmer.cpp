/*
 * Describes a column of equal rows, as wide as the widget less a margin on both sides, for the
 * Shimmer base to paint.
 */
#include "presentation/shimmers/list_shimmer.h"

namespace {
constexpr int kRows = 8;
constexpr double kRowH = 120, kSide = 16, kVertical = 8, kRadius = 15;
} // namespace

ListShimmer::ListShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("listShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSizeF ListShimmer::designSize() const
{
    // Each row takes 120 + 16 = 136, so eight need 1088.
    return { -1, kRows * (kRowH + 2 * kVertical) };
}

std::vector<Shimmer::Box> ListShimmer::boxes(double width, double) const
{
    std::vector<Box> out;
    for (int i = 0; i < kRows; ++i)
        out.push_back(
            { QRectF(kSide, kVertical + i * (kRowH + 2 * kVertical), width - 2 * kSide, kRowH), kRadius });
    return out;
}
