/*
 * Paints one enrolment as a card and tells the list where its link can be clicked. bindRoles makes
 * the controller serve an enrolment's display values as roles; cardOf reads them back and turns
 * them into rectangles, cut texts and fonts. Both paint and actions begin with cardOf, so the
 * painted link and its click area come from the same numbers, and a change of layout belongs
 * there. No layout is kept between calls.
 */
#include "presentation/screens/my_courses/widgets/modern_course_item_progress.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "domain/models/courses/enrolment_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr double kRadius = 16;
constexpr double kPadding = 12;
constexpr double kPicture = 80;
constexpr double kPictureRadius = 12;
constexpr double kSchoolIcon = 40;
constexpr double kRing = 60;
constexpr double kRingStroke = 4;
constexpr double kSpacing = 12;
constexpr double kPerson = 20;
constexpr double kPersonIcon = 14;
constexpr double kLineGap = 6;
// Room for the card's shadow inside the row.
constexpr double kShadowRoom = 4;

// A missing course, a missing cover and an empty path all give "". The empty path must not reach
// mediaUrl, since paint and showsCover take "" as the sign that there is no picture to ask for.
QString coverUrlOf(const CourseWithProgress& e)
{
    const QString path = e.course ? e.course->coverImage.value_or(QString()) : QString();
    return path.isEmpty() ? QString() : AppConfiguration::mediaUrl(path);
}

} // namespace

void ModernCourseItemProgress::bindRoles(PagingController<CourseWithProgress>& controller)
{
    using namespace enrolment_texts;
    controller.setRole(idRole, [](const CourseWithProgress& e) { return courseIdOf(e); });
    controller.setRole(titleRole, [](const CourseWithProgress& e) { return titleOf(e); });
    controller.setRole(instructorRole, [](const CourseWithProgress& e) { return instructorOf(e); });
    controller.setRole(progressRole, [](const CourseWithProgress& e) { return progressOf(e); });
    controller.setRole(coverRole, [](const CourseWithProgress& e) { return coverUrlOf(e); });
    controller.setItemTexts(&enrolment_texts::titleOf, &ModernCourseItemProgress::detailsText);
}

QString ModernCourseItemProgress::detailsText(const CourseWithProgress& enrolment)
{
    using namespace enrolment_texts;
    // One arg call fills %1 and %2 in a single pass, so an instructor's name that contains "%2" is
    // read out as it stands.
    return QStringLiteral("المدرب: %1، نسبة الإنجاز %2")
        .arg(instructorOf(enrolment), percentText(progressOf(enrolment)));
}

// The row height is 120 + 12 = 132 units: the gap between cards is part of each row, and cardOf
// takes it off the bottom again.
ModernCourseItemProgress::ModernCourseItemProgress(QObject* parent)
    : ListItemDelegate(cardHeightUnits + gapUnits, parent)
{ }

// Places the picture and the ring at the two edges first, then fits the texts into the width that
// remains. The texts are centred as one block, whose height is known only after the title has been
// broken into lines.
ModernCourseItemProgress::Card ModernCourseItemProgress::cardOf(const QStyleOptionViewItem& option,
                                                                const QModelIndex& index)
{
    Card c;
    const Qt::LayoutDirection direction = option.direction;
    const int room = ui::dp(kShadowRoom);
    // With one pixel per unit, a row of 400 by 132 at the origin gives a card from x 4 to 395 and
    // y 2 to 119.
    const QRect card = option.rect.adjusted(room, room / 2, -room, -ui::dp(gapUnits));
    c.cardRect = card;
    // Laid out from the start edge as in a left-to-right row, then mirrored for right-to-left.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, card, logical); };

    const double progress = index.data(progressRole).toDouble();
    c.percent = enrolment_texts::percentText(progress);
    c.ringFraction = enrolment_texts::ringFraction(progress);
    c.link = enrolment_texts::linkText(progress);
    c.coverUrl = index.data(coverRole).toString();
    c.titleFont = ui::font(16, 600);
    c.instructorFont = ui::font(12, 400);
    c.linkFont = ui::font(12, 600);
    c.linkFont.setUnderline(true);
    c.percentFont = ui::font(14, 600);

    const int pad = ui::dp(kPadding);
    const int middle = card.top() + card.height() / 2;
    const int picture = ui::dp(kPicture);
    const QRect pictureRect(card.left() + pad, middle - picture / 2, picture, picture);
    c.pictureRect = visual(pictureRect);
    const int ring = ui::dp(kRing);
    // QRect::right() is the last pixel inside, hence the + 1: in the card above, 395 + 1 - 12 - 60
    // puts the ring at 324 to 383, with 12 pixels left to the edge.
    const QRect ringRect(card.right() + 1 - pad - ring, middle - ring / 2, ring, ring);
    c.ringRect = visual(ringRect);

    const int textsLeft = pictureRect.right() + 1 + ui::dp(kSpacing);
    // In the same card the texts start at 95 + 1 + 12 = 108 and get 324 - 12 - 108 = 204 pixels. A
    // card too narrow for them gives 0, not a negative width.
    const int textsWidth = qMax(0, ringRect.left() - ui::dp(kSpacing) - textsLeft);
    c.titleLines = CustomText::layoutLines(index.data(titleRole).toString(), c.titleFont, textsWidth, true, 2,
                                           direction)
                       .lines;
    const int person = ui::dp(kPerson);
    const int nameLeft = textsLeft + person + ui::dp(6);
    const int nameWidth = qMax(0, textsLeft + textsWidth - nameLeft);
    c.instructor = CustomText::layoutLines(index.data(instructorRole).toString(), c.instructorFont, nameWidth,
                                           false, 1, direction)
                       .lines.value(0);

    // A title without lines still takes the height of one.
    const int titleHeight = CustomText::linesHeight(qMax(1, int(c.titleLines.size())), c.titleFont);
    const int rowHeight = qMax(person, CustomText::linesHeight(1, c.instructorFont));
    const int linkHeight = CustomText::linesHeight(1, c.linkFont);
    // As wide as the words and not as the column, because actions builds the click area from this
    // rectangle.
    const int linkWidth = qMin(textsWidth, QFontMetrics(c.linkFont).horizontalAdvance(c.link) + ui::dp(2));
    const int gap = ui::dp(kLineGap);
    // Heights of 40, 20 and 16 with two gaps of 6 make 88, so the block starts 44 above the
    // middle.
    const int top = middle - (titleHeight + gap + rowHeight + gap + linkHeight) / 2;

    c.titleRect = visual(QRect(textsLeft, top, textsWidth, titleHeight));
    const int rowTop = top + titleHeight + gap;
    c.personRect = visual(QRect(textsLeft, rowTop + (rowHeight - person) / 2, person, person));
    c.instructorRect = visual(QRect(nameLeft, rowTop, nameWidth, rowHeight));
    c.linkRect = visual(QRect(textsLeft, rowTop + rowHeight + gap, linkWidth, linkHeight));
    return c;
}

QList<ListItemDelegate::Action> ModernCourseItemProgress::actions(const QStyleOptionViewItem& option,
                                                                  const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const Card c = cardOf(option, index);
    // A little more than the words, so that the pointer need not be exact.
    const int grow = ui::dp(4);
    // paint passes the same continueAction to lookOf; the two must match for the link to show
    // hover and press.
    return { { continueAction, c.link, c.linkRect.adjusted(-grow, -grow, grow, grow) } };
}

bool ModernCourseItemProgress::showsCover(const QString& url) const
{
    return !url.isEmpty() && m_covers.state(url) == RowPictures::State::loaded;
}

// Draws from back to front. The view uses one painter for its rows, so whatever is set on it has
// to stay between save and restore.
void ModernCourseItemProgress::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const Card c = cardOf(option, index);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The card: white, rounded, on a soft shadow; a grey edge under the pointer.
    const double radius = ui::dpf(kRadius);
    const QRectF card(c.cardRect);
    ui::paintElevation(p, card, radius, 3);
    p.setPen((option.state & QStyle::State_MouseOver) ? QPen(AppColors::darkGrey(), qMax(1.0, ui::dpf(1)))
                                                      : QPen(Qt::NoPen));
    p.setBrush(AppColors::white());
    p.drawRoundedRect(card, radius, radius);

    // The picture: the cover over a light wash of the primary colour, or the school icon.
    const QRectF picture(c.pictureRect);
    const double pictureRadius = ui::dpf(kPictureRadius);
    QPainterPath pictureClip;
    pictureClip.addRoundedRect(picture, pictureRadius, pictureRadius);
    QColor washStart = AppColors::primiry();
    washStart.setAlpha(38);
    QColor washEnd = AppColors::primiry();
    washEnd.setAlpha(13);
    QLinearGradient wash(picture.topLeft(), picture.bottomRight());
    wash.setColorAt(0, washStart);
    wash.setColorAt(1, washEnd);
    p.fillPath(pictureClip, wash);
    // A null image, as while the cover is not there yet, leads to the school icon below.
    const QImage cover = c.coverUrl.isEmpty() ? QImage() : m_covers.picture(c.coverUrl, option, index);
    if (!cover.isNull()) {
        // The clip is for the cover alone; without the inner restore the texts and the ring would
        // be cut off at the picture's edge.
        p.save();
        p.setClipPath(pictureClip);
        row_paint::cover(p, picture, cover);
        p.restore();
    } else {
        QColor faint = AppColors::primiry();
        faint.setAlpha(26);
        p.fillPath(pictureClip, faint);
        const int side = ui::dp(kSchoolIcon);
        // For an even size QRect::center() lies left of and above the true middle, hence the + 1.
        // A picture at 16 to 95 has its centre at 55, so a 40 pixel icon starts at 55 - 20 + 1 =
        // 36, with 20 pixels free on both sides.
        const QRect icon(c.pictureRect.center().x() - side / 2 + 1, c.pictureRect.center().y() - side / 2 + 1,
                         side, side);
        p.drawPixmap(icon, row_paint::icon(p, QStringLiteral("school"), AppColors::primiry(), side));
    }

    // The texts start at the card's start edge, whatever the direction of their first letter.
    const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    p.setPen(AppColors::greyShade(900));
    CustomText::drawLines(p, c.titleRect, c.titleLines, c.titleFont, start, option.direction);

    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::greyShade(200));
    p.drawEllipse(QRectF(c.personRect));
    const int personIcon = ui::dp(kPersonIcon);
    const QRect personIconRect(c.personRect.center().x() - personIcon / 2 + 1,
                               c.personRect.center().y() - personIcon / 2 + 1, personIcon, personIcon);
    p.drawPixmap(personIconRect,
                 row_paint::icon(p, QStringLiteral("person"), AppColors::greyShade(600), personIcon));
    p.setPen(AppColors::greyText());
    CustomText::drawLines(p, c.instructorRect, { c.instructor }, c.instructorFont, start, option.direction);

    // The link: a wash under the pointer, darker while pressed.
    const ActionLook look = lookOf(option, index, continueAction);
    if (look.hovered || look.pressed) {
        QColor linkWash = AppColors::primiry();
        linkWash.setAlpha(look.pressed ? 46 : 20);
        p.setPen(Qt::NoPen);
        p.setBrush(linkWash);
        // Stays within the 4 units that actions adds around the link, so the wash does not show
        // where a click would miss it.
        const int grow = ui::dp(3);
        p.drawRoundedRect(QRectF(c.linkRect.adjusted(-grow, -grow / 2, grow, grow / 2)), ui::dpf(4),
                          ui::dpf(4));
    }
    p.setPen(AppColors::primiry());
    CustomText::drawLines(p, c.linkRect, { c.link }, c.linkFont, start, option.direction);

    // The ring: a light disc, a grey track and the done part in the primary colour from the top.
    const double stroke = ui::dpf(kRingStroke);
    const QRectF ring(c.ringRect);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::greyShade(100));
    p.drawEllipse(ring);
    // A pen is centred on its path, so the track moves in by half the stroke: a 60 pixel ring with
    // a stroke of 4 gets a track of 56, whose outer edge meets the disc's.
    const QRectF track = ring.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AppColors::greyShade(300), stroke));
    p.drawEllipse(track);
    if (c.ringFraction > 0) {
        // drawArc counts in sixteenths of a degree from three o'clock, positive being
        // counter-clockwise. So 90 * 16 is the top, and a fraction of 0.45 gives a span of 2592,
        // negated in a left-to-right row.
        p.setPen(QPen(AppColors::primiry(), stroke, Qt::SolidLine, Qt::RoundCap));
        // Clockwise from twelve o'clock in a left-to-right row, the other way in right-to-left.
        const int span = qRound(c.ringFraction * 360 * 16) * (option.direction == Qt::RightToLeft ? 1 : -1);
        // A full ring is a closed ellipse, without ends for the round caps.
        if (c.ringFraction >= 1)
            p.drawEllipse(track);
        else
            p.drawArc(track, 90 * 16, span);
    }
    p.setPen(AppColors::primiry());
    p.setFont(c.percentFont);
    QTextOption centred(Qt::AlignCenter);
    // A number with its sign reads left to right in either direction.
    centred.setTextDirection(Qt::LeftToRight);
    p.drawText(ring, c.percent, centred);

    paintFocus(p, option, index, card, kRadius);
    p.restore();
}
