/*
 * Paints an instructor's card in a grid cell and supplies the data it is painted from. bindRoles
 * teaches a paging controller to turn an Instructor into strings, and an empty string there means
 * that the part is absent. For each cell paint asks cardOf for the geometry, which reads those
 * same strings and leaves the rectangle of an absent part empty, then paints from the back to the
 * front: shadow, surface, picture, name, rating, badge, focus. Sizes are design units that go
 * through ui::dp or ui::dpf, so they follow the interface scale.
 */
#include "presentation/screens/mentors/widgets/mentor_grid_card.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "domain/models/instructors/instructor_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kNameGap = 10;
constexpr double kLineGap = 8;
constexpr double kStar = 16;
constexpr double kBadgeHeight = 24;
constexpr double kBadgePadding = 10;

// The primary colour at the given alpha (0 to 255): 26 is about a tenth opaque, for the circle and
// the badge, and 90 about a third, for the ring.
QColor tint(int alpha)
{
    QColor c = AppColors::primiry();
    c.setAlpha(alpha);
    return c;
}
} // namespace

// Must have run on a controller before its rows are painted, since cardOf and paint read the
// instructor through these roles alone.
void MentorGridCard::bindRoles(PagingController<Instructor>& controller)
{
    controller.setRole(idRole, [](const Instructor& i) { return i.id.value_or(QString()); });
    controller.setRole(nameRole, [](const Instructor& i) { return instructor_texts::gridName(i); });
    controller.setRole(pictureRole, [](const Instructor& i) {
        const QString image = i.image.value_or(QString());
        // An absent image and an empty one both end as "", and mediaUrl is asked for a non-empty
        // one only.
        return image.isEmpty() ? QString() : AppConfiguration::mediaUrl(image);
    });
    controller.setRole(ratingRole, [](const Instructor& i) {
        // The empty string is what makes cardOf leave out the star line and close the gap above
        // it.
        return instructor_texts::showsRating(i) ? instructor_texts::ratingText(i.rating) : QString();
    });
    controller.setRole(badgeRole, [](const Instructor& i) { return instructor_texts::coursesBadge(i); });
    controller.setItemTexts(&instructor_texts::gridName, &instructor_texts::gridDescription);
}

MentorGridCard::MentorGridCard(QObject* parent) : ListItemDelegate(200, parent) { }

// Without a QListView, or with one that has no valid grid size, the base class decides the size.
QSize MentorGridCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cell is the view's grid cell.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    return ListItemDelegate::sizeHint(option, index);
}

// Depends on nothing but the option and the index, so it can be called outside painting to find
// where a part lies. The wrapped name lines and both fonts travel in the result, so that paint
// draws with exactly what was measured here.
MentorGridCard::Card MentorGridCard::cardOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Card c;
    // Each cell gives up half the gap on every side, so two neighbours together leave a whole one:
    // 12 units make 6 on each side, and a cell 200 wide holds a card of 188 at scale 1.
    const int half = ui::dp(gapUnits / 2);
    c.cardRect = option.rect.adjusted(half, half, -half, -half);
    c.nameFont = ui::font(15, 700);
    c.smallFont = ui::font(13, 600);

    const int padding = ui::dp(10);
    // A card narrower than its two paddings gives 0 here, never a negative width.
    const int width = qMax(0, c.cardRect.width() - 2 * padding);
    const int circle = ui::dp(circleUnits);
    c.nameLines = CustomText::layoutLines(index.data(nameRole).toString(), c.nameFont, width, true, 2,
                                          option.direction)
                      .lines;
    // An empty name still takes the height of one line, which keeps the parts below it in place.
    const int nameHeight = CustomText::linesHeight(qMax(1, int(c.nameLines.size())), c.nameFont);
    const bool rating = !index.data(ratingRole).toString().isEmpty();
    const bool badge = !index.data(badgeRole).toString().isEmpty();
    const int lineHeight = qMax(ui::dp(kStar), CustomText::linesHeight(1, c.smallFont));
    // This sum has to use the same gaps and heights as the steps of y below, or the block is no
    // longer centred. With a name 40 high and a rating line of 18 it is 60 + 10 + 40 + 8 + 18 + 8
    // + 24 = 168 at scale 1.
    int total = circle + ui::dp(kNameGap) + nameHeight;
    if (rating)
        total += ui::dp(kLineGap) + lineHeight;
    if (badge)
        total += ui::dp(kLineGap) + ui::dp(kBadgeHeight);

    // Everything centred in the card, top to bottom.
    const int centreX = c.cardRect.center().x();
    // A block of 168 in a card 200 high starts 16 below its top. In a card of 160 the half
    // difference is -4, so the padding of 10 wins and the block runs on downwards instead of
    // starting above the card.
    int y = c.cardRect.top() + qMax(padding, (c.cardRect.height() - total) / 2);
    c.circleRect = QRect(centreX - circle / 2, y, circle, circle);
    y += circle + ui::dp(kNameGap);
    c.nameRect = QRect(c.cardRect.left() + padding, y, width, nameHeight);
    y += nameHeight;
    if (rating) {
        y += ui::dp(kLineGap);
        const QString text = index.data(ratingRole).toString();
        // Star, a gap of 4 and the text, centred as one piece. paint splits the rectangle again
        // with the same star size and gap, so the two places must change together.
        const int w = ui::dp(kStar) + ui::dp(4) + QFontMetrics(c.smallFont).horizontalAdvance(text);
        c.ratingRect = QRect(centreX - w / 2, y, w, lineHeight);
        y += lineHeight;
    }
    if (badge) {
        y += ui::dp(kLineGap);
        const QString text = index.data(badgeRole).toString();
        const int w
            = qMin(width, QFontMetrics(c.smallFont).horizontalAdvance(text) + 2 * ui::dp(kBadgePadding));
        c.badgeRect = QRect(centreX - w / 2, y, w, ui::dp(kBadgeHeight));
    }
    return c;
}

void MentorGridCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = ui::dpf(radiusUnits);
    const bool hovered = option.state & QStyle::State_MouseOver;

    ui::paintElevation(*painter, QRectF(c.cardRect), radius, hovered ? 4 : 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered ? AppColors::hoveredSurface() : AppColors::white());
    painter->drawRoundedRect(QRectF(c.cardRect), radius, radius);

    // The picture in its tinted circle with a thin ring of the primary colour.
    const QRectF circle = QRectF(c.circleRect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setBrush(tint(26));
    painter->drawEllipse(circle);
    const QString url = index.data(pictureRole).toString();
    const QImage picture = m_pictures.picture(url, option, index);
    // At least one pixel, so that the ring does not vanish at a small scale.
    const qreal ring = qMax(1.0, ui::dpf(2));
    const QRectF inner = circle.adjusted(ring, ring, -ring, -ring);
    QPainterPath clip;
    clip.addEllipse(inner);
    if (!picture.isNull()) {
        row_paint::coverShape(*painter, clip, picture);
    } else if (m_pictures.state(url) == RowPictures::State::loading) {
        painter->fillPath(clip, AppColors::greyShade(200));
    } else {
        const int side = c.circleRect.width() / 2;
        row_paint::iconAt(*painter, QStringLiteral("person"), AppColors::primiry(), side, circle.center());
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(tint(90), ring));
    // A pen is centred on its path, so half its width is taken off to keep the stroke between the
    // circle's edge and the picture.
    painter->drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));

    painter->setPen(AppColors::greyShade(900));
    CustomText::drawLines(*painter, c.nameRect, c.nameLines, c.nameFont, Qt::AlignHCenter | Qt::AlignTop,
                          option.direction);

    if (!c.ratingRect.isEmpty()) {
        // The star at the start of the line, the rating after it.
        const int star = ui::dp(kStar);
        const bool rtl = option.direction == Qt::RightToLeft;
        // QRect::right() is the last pixel inside, hence the + 1: a line from 100 with a width of
        // 60 has right() 159, and a star of 16 starts at 144.
        const QRect starRect(rtl ? c.ratingRect.right() + 1 - star : c.ratingRect.left(),
                             c.ratingRect.center().y() - star / 2, star, star);
        const QPixmap starPixmap
            = row_paint::icon(*painter, QStringLiteral("star"), AccentColors::amber(), star);
        painter->drawPixmap(QRectF(starRect), starPixmap, QRectF(starPixmap.rect()));
        const QRect textRect = rtl ? c.ratingRect.adjusted(0, 0, -(star + ui::dp(4)), 0)
                                   : c.ratingRect.adjusted(star + ui::dp(4), 0, 0, 0);
        painter->setPen(AppColors::greyShade(800));
        painter->setFont(c.smallFont);
        painter->drawText(textRect, Qt::AlignCenter, index.data(ratingRole).toString());
    }

    if (!c.badgeRect.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint(26));
        // Half the height as the radius makes the badge's ends full half circles.
        const double r = c.badgeRect.height() / 2.0;
        painter->drawRoundedRect(QRectF(c.badgeRect), r, r);
        painter->setPen(AppColors::primiry());
        painter->setFont(c.smallFont);
        const QString text = QFontMetrics(c.smallFont)
                                 .elidedText(index.data(badgeRole).toString(), Qt::ElideRight,
                                             c.badgeRect.width() - 2 * ui::dp(kBadgePadding) / 2);
        painter->drawText(c.badgeRect, Qt::AlignCenter, text);
    }

    // Painted last so that nothing covers it; it is given the radius in design units, not the
    // scaled one used above.
    paintFocus(*painter, option, index, QRectF(c.cardRect), radiusUnits);
    painter->restore();
}
