/*
 * Describes a row of equal items of fixed size; neither the size policy nor boxes() lets them
 * stretch, so the given width is ignored.
 */
#include "presentation/shimmers/instructor_shimmer.h"

namespace {
constexpr int kCount = 5;
constexpr double kHeight = 150, kItem = 140, kMargin = 8, kCircle = 60;
} // namespace

InstructorShimmer::InstructorShimmer(QWidget* parent) : Shimmer(parent)
{
    setObjectName(QStringLiteral("instructorShimmer"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF InstructorShimmer::designSize() const
{
    // Five items of 140 with a margin of 8 on both sides make 780.
    return { kCount * (kItem + 2 * kMargin), kHeight };
}

std::vector<Shimmer::Box> InstructorShimmer::boxes(double, double) const
{
    std::vector<Box> out;
    for (int i = 0; i < kCount; ++i) {
        // The second item starts at 156 + 8 = 164, and its circle, centred in 140, at 204.
        const double left = i * (kItem + 2 * kMargin) + kMargin;
        out.push_back(
            { QRectF(left + (kItem - kCircle) / 2, 12, kCircle, kCircle), kCircle / 2, Box::Kind::circle });
        out.push_back({ QRectF(left + (kItem - 80) / 2, 12 + kCircle + 12, 80, 12), 4 });
        out.push_back({ QRectF(left + (kItem - 60) / 2, 12 + kCircle + 32, 60, 10), 4 });
    }
    return out;
}
