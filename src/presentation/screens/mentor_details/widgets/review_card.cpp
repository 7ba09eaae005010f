/*
 * Turns reviews into model roles and the roles into painted cards. bindRoles must have run on the
 * controller first, because cardOf and paint take a review's values from index.data. For a row,
 * cardOf measures the texts and fixes the rectangles, then paint works from back to front: shadow
 * and card, picture, name, stars and rating, age, course chip, comment. The rectangles come out of
 * cardOf already mirrored for right-to-left, so paint must not mirror them again.
 */
#include "presentation/screens/mentor_details/widgets/review_card.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "domain/models/instructors/instructor_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
// These are in the units that ui::dp and ui::dpf take, not in pixels, so convert them before
// mixing them with a rectangle's coordinates.
constexpr double kRadius = 12;
constexpr double kSpacing = 12;
constexpr double kStar = 15;
constexpr double kChipHeight = 24;
constexpr double kChipPadding = 10;
constexpr double kGap = 10;

QString pictureOf(const InstructorReview& review)
{
    // A missing path and an empty one are treated alike, so mediaUrl is not called without a path.
    const QString path = review.studentImage.value_or(QString());
    return path.isEmpty() ? QString() : AppConfiguration::mediaUrl(path);
}
} // namespace

QString ReviewCard::descriptionOf(const InstructorReview& review)
{
    QStringList parts;
    parts << QStringLiteral("التقييم %1 من 5").arg(instructor_texts::ratingText(review.rating));
    // The initialiser runs before the test, so a missing date is passed on as an empty string, and
    // the condition then drops the part when there is no date or no readable age.
    if (const QString age
        = instructor_texts::reviewAge(review.createdAt.value_or(QString()), QDateTime::currentDateTimeUtc());
        review.createdAt && !age.isEmpty())
        parts << QStringLiteral("منذ ") + age;
    if (const QString course = review.courseName.value_or(QString()); !course.isEmpty())
        parts << course;
    if (const QString comment = review.comment.value_or(QString()); !comment.isEmpty())
        parts << comment;
    return parts.join(QStringLiteral("، "));
}

void ReviewCard::bindRoles(PagingController<InstructorReview>& controller)
{
    controller.setRole(
        nameRole, [](const InstructorReview& r) { return instructor_texts::studentName(r.studentName); });
    controller.setRole(pictureRole, [](const InstructorReview& r) { return pictureOf(r); });
    controller.setRole(ratingRole,
                       [](const InstructorReview& r) { return r.rating ? r.rating->toDouble() : 0.0; });
    controller.setRole(ratingTextRole,
                       [](const InstructorReview& r) { return instructor_texts::ratingText(r.rating); });
    // The age is worked out against the clock at the moment the role is read, not when the review
    // was loaded.
    controller.setRole(ageRole, [](const InstructorReview& r) {
        return r.createdAt ? instructor_texts::reviewAge(*r.createdAt, QDateTime::currentDateTimeUtc())
                           : QString();
    });
    controller.setRole(courseRole,
                       [](const InstructorReview& r) { return r.courseName.value_or(QString()); });
    controller.setRole(commentRole, [](const InstructorReview& r) { return r.comment.value_or(QString()); });
    controller.setRole(Qt::ToolTipRole,
                       [](const InstructorReview& r) { return r.comment.value_or(QString()); });
    controller.setItemTexts(
        [](const InstructorReview& r) { return instructor_texts::studentName(r.studentName); },
        &ReviewCard::descriptionOf);
}

// The row is taller than the card by the gap: 172 + 16 = 188 units. cardOf takes the gap off again
// at the bottom.
ReviewCard::ReviewCard(QObject* parent) : ListItemDelegate(cardUnits + gapUnits, parent) { }

// Lays the card out as if it read from left to right and passes each finished rectangle through
// visual. The unmirrored avatarRect and ageRect are kept as locals because later positions are
// derived from them; using c.avatarRect or c.ageRect there would go wrong in right-to-left.
ReviewCard::Card ReviewCard::cardOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Card c;
    const Qt::LayoutDirection direction = option.direction;
    // A little room at the sides for the shadow.
    const QRect card = option.rect.adjusted(ui::dp(3), ui::dp(2), -ui::dp(3), -ui::dp(gapUnits));
    c.cardRect = card;
    // Mirrors within the card, not within the row. At one pixel a unit, with a card from x 3 and
    // 300 wide, the picture's logical left of 17 becomes 245, which leaves the same padding of 14
    // at the right edge.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, card, logical); };

    c.nameFont = ui::font(15, 700);
    c.smallFont = ui::font(12, 500);
    c.commentFont = ui::font(14, 400);
    const int padding = ui::dp(paddingUnits);
    const int avatar = ui::dp(avatarUnits);
    const QRect avatarRect(card.left() + padding, card.top() + padding, avatar, avatar);
    c.avatarRect = visual(avatarRect);

    // The age at the trailing end, as wide as its text.
    const QString age = index.data(ageRole).toString();
    const int ageWidth = age.isEmpty() ? 0 : QFontMetrics(c.smallFont).horizontalAdvance(age) + ui::dp(4);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the outer edge.
    // The same holds for the other right() + 1 and bottom() + 1 here.
    const QRect ageRect(card.right() + 1 - padding - ageWidth, avatarRect.top(), ageWidth,
                        CustomText::linesHeight(1, c.smallFont));
    c.ageRect = age.isEmpty() ? QRect() : visual(ageRect);

    const int textsLeft = avatarRect.right() + 1 + ui::dp(kSpacing);
    // The name ends before the age when there is one, otherwise at the card's padding. A narrow
    // card could make the width negative, hence the qMax below.
    const int textsRight = (age.isEmpty() ? card.right() + 1 - padding : ageRect.left() - ui::dp(kSpacing));
    const int textsWidth = qMax(0, textsRight - textsLeft);
    const int nameHeight = CustomText::linesHeight(1, c.nameFont);
    const int star = ui::dp(kStar);
    c.name = CustomText::layoutLines(index.data(nameRole).toString(), c.nameFont, textsWidth, false, 1,
                                     direction)
                 .lines.value(0);
    c.nameRect = visual(QRect(textsLeft, avatarRect.top(), textsWidth, nameHeight));
    const int starsTop = avatarRect.top() + nameHeight + ui::dp(4);
    // At one pixel a unit the stars are 15 wide with 1 between them, so they start at 0, 16, 32,
    // 48 and 64 from textsLeft, and the rating's text at 5 * 16 + 6 = 86.
    for (int i = 0; i < 5; ++i)
        c.starRects << visual(QRect(textsLeft + i * (star + ui::dp(1)), starsTop, star, star));
    const int ratingLeft = textsLeft + 5 * (star + ui::dp(1)) + ui::dp(6);
    c.ratingTextRect = visual(QRect(ratingLeft, starsTop, qMax(0, textsRight - ratingLeft), star));

    int y = avatarRect.bottom() + 1 + ui::dp(kGap);
    const int innerWidth = qMax(0, card.width() - 2 * padding);
    if (const QString course = index.data(courseRole).toString(); !course.isEmpty()) {
        const int chipPadding = ui::dp(kChipPadding);
        c.chipText
            = QFontMetrics(c.smallFont).elidedText(course, Qt::ElideRight, innerWidth - 2 * chipPadding);
        // Measured after eliding, so the chip hugs a short name and a long one stays within the
        // inner width.
        const int w = QFontMetrics(c.smallFont).horizontalAdvance(c.chipText) + 2 * chipPadding;
        c.chipRect = visual(QRect(card.left() + padding, y, qMin(w, innerWidth), ui::dp(kChipHeight)));
        y += ui::dp(kChipHeight) + ui::dp(kGap);
    }
    // The comment at a line height of 1.4, as many lines as the card holds.
    const int lineHeight = qRound(QFontMetrics(c.commentFont).height() * 1.4);
    // What is left depends on the chip. At one pixel a unit the card is 188 - 2 - 16 = 170 high
    // and y starts at 14 + 44 + 10 = 68, which leaves 88; a chip takes 34 of that and leaves 54.
    // With a line height of 24 that makes 3 lines or 2. At least one line is laid out even when
    // the height is too small for it.
    const int commentHeight = qMax(0, card.bottom() + 1 - padding - y);
    const int lines = qMax(1, commentHeight / qMax(1, lineHeight));
    c.commentLines = CustomText::layoutLines(index.data(commentRole).toString(), c.commentFont, innerWidth,
                                             true, lines, direction)
                         .lines;
    c.commentRect = visual(QRect(card.left() + padding, y, innerWidth, commentHeight));
    return c;
}

void ReviewCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const double radius = ui::dpf(kRadius);

    ui::paintElevation(*painter, QRectF(c.cardRect), radius, 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::white());
    painter->drawRoundedRect(QRectF(c.cardRect), radius, radius);

    const QString url = index.data(pictureRole).toString();
    // A null picture means none, one still loading or one that failed. The state separates these
    // below: while it loads the grey circle stays bare, otherwise the person icon goes on it.
    const QImage picture = m_pictures.picture(url, option, index);
    QPainterPath circle;
    circle.addEllipse(QRectF(c.avatarRect));
    if (!picture.isNull()) {
        row_paint::coverShape(*painter, circle, picture);
    } else {
        painter->fillPath(circle, AppColors::greyShade(200));
        if (m_pictures.state(url) != RowPictures::State::loading)
            row_paint::iconAt(*painter, QStringLiteral("person"), AppColors::greyText(),
                              c.avatarRect.width() * 2 / 3, QRectF(c.avatarRect).center());
    }

    const bool rtl = option.direction == Qt::RightToLeft;
    // AlignAbsolute stops Qt from swapping left and right for a right-to-left layout. The side has
    // already been chosen from the direction, so a second swap would undo it.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    painter->setPen(AppColors::greyShade(900));
    CustomText::drawLines(*painter, c.nameRect, { c.name }, c.nameFont, start, option.direction);

    const auto stars = instructor_texts::starsOf(Number(index.data(ratingRole).toDouble()));
    const int side = c.starRects.first().width();
    // The star's index also picks its rectangle, so starsOf must not give more than the five that
    // cardOf lays out.
    for (int i = 0; i < int(stars.size()); ++i) {
        const instructor_texts::Star s = stars[std::size_t(i)];
        const QString icon = s == instructor_texts::Star::full ? QStringLiteral("star")
            : s == instructor_texts::Star::half                ? QStringLiteral("star_half")
                                                               : QStringLiteral("star_border");
        const QColor colour
            = s == instructor_texts::Star::empty ? AppColors::greyShade(300) : AccentColors::amber();
        QPixmap pm = row_paint::icon(*painter, icon, colour, side);
        // The half star's filled half is at the start of the reading direction.
        if (rtl && s == instructor_texts::Star::half)
            pm = QPixmap::fromImage(pm.toImage().mirrored(true, false));
        pm.setDevicePixelRatio(dpr);
        // The source rectangle counts the pixmap's own pixels, so the whole icon is fitted to the
        // star's rectangle whatever the device pixel ratio.
        painter->drawPixmap(QRectF(c.starRects[i]), pm, QRectF(pm.rect()));
    }
    painter->setPen(AppColors::greyShade(700));
    painter->setFont(c.smallFont);
    painter->drawText(c.ratingTextRect, start, index.data(ratingTextRole).toString());

    if (!c.ageRect.isEmpty()) {
        painter->setPen(AppColors::greyShade(500));
        painter->drawText(c.ageRect, Qt::AlignCenter, index.data(ageRole).toString());
    }

    if (!c.chipRect.isEmpty()) {
        QColor tint = AppColors::primiry();
        // 26 of 255 is about a tenth, which leaves a pale tint under the text in the full colour.
        tint.setAlpha(26);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        const double r = c.chipRect.height() / 2.0;
        painter->drawRoundedRect(QRectF(c.chipRect), r, r);
        painter->setPen(AppColors::primiry());
        painter->drawText(c.chipRect, Qt::AlignCenter, c.chipText);
    }

    if (!c.commentLines.isEmpty()) {
        painter->setPen(AppColors::greyShade(700));
        painter->setFont(c.commentFont);
        // Must stay the same formula as in cardOf, which used it to decide how many lines fit; a
        // larger value here would push the last line out of commentRect.
        const int lineHeight = qRound(QFontMetrics(c.commentFont).height() * 1.4);
        const Qt::Alignment top
            = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
        for (int i = 0; i < c.commentLines.size(); ++i) {
            const QRect line(c.commentRect.left(), c.commentRect.top() + i * lineHeight,
                             c.commentRect.width(), lineHeight);
            CustomText::drawLines(*painter, line, { c.commentLines[i] }, c.commentFont, top,
                                  option.direction);
        }
    }

    paintFocus(*painter, option, index, QRectF(c.cardRect), kRadius);
    painter->restore();
}
