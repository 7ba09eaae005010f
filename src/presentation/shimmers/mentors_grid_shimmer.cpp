/*
 * Computes the skeleton of the instructors grid from the measures of the real card. The width
 * decides the cell size, the cell size the card height, and each card then gets its circle and
 * bars centred in it.
 */
#include "presentation/shimmers/mentors_grid_shimmer.h"

#include "presentation/screens/mentors/widgets/mentor_grid_card.h"

#include <algorithm>

namespace {
// The cells of MentorGridCard, so that the grid takes the skeleton's place without a jump.
constexpr double kGap = MentorGridCard::gapUnits;
constexpr double kCircle = MentorGridCard::circleUnits;
} // namespace

MentorsGridShimmer::MentorsGridShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("mentorsGridShimmer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSizeF MentorsGridShimmer::designSize() const
{
    // The row height depends on a width that is not known here, so the height is a fixed
    // preference; cards below the widget's edge are cut off.
    return { -1, 600 };
}

std::vector<Shimmer::Box> MentorsGridShimmer::boxes(double width, double) const
{
    std::vector<Box> out;
    const double cellWidth = width / columns;
    const double card = std::max(0.0, cellWidth - kGap);
    const double cardHeight = card / MentorGridCard::widthOverHeight;
    // The circle, the space of 16 and the bars with their gaps: with a circle of 60 this is 132.
    const double content = kCircle + 16 + 14 + 10 + 12 + 10 + 10;
    for (int i = 0; i < cells; ++i) {
        const double left = (i % columns) * cellWidth + kGap / 2;
        // Whole-number division gives the row: cell 7 is in column 1 of row 2, both counted from
        // 0.
        const double top = (i / columns) * (cardHeight + kGap) + kGap / 2;
        const double centre = left + card / 2;
        // In a low card the content keeps 10 from the top and may run over the bottom, rather than
        // start above the card.
        double y = top + std::max(10.0, (cardHeight - content) / 2);
        out.push_back(
            { QRectF(left, top, card, cardHeight), MentorGridCard::radiusUnits, Box::Kind::card, 2 });
        out.push_back({ QRectF(centre - kCircle / 2, y, kCircle, kCircle), 0, Box::Kind::circle });
        y += kCircle + 16;
        for (const auto& [w, h] : { std::pair { 0.7, 14.0 }, { 0.5, 12.0 }, { 0.3, 10.0 } }) {
            const double barWidth = card * w;
            out.push_back({ QRectF(centre - barWidth / 2, y, barWidth, h), 4 });
            y += h + 10;
        }
    }
    return out;
}
