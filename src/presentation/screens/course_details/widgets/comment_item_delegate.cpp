/*
 * Turns a comment into a painted card in stages. Static functions derive the name, star count,
 * picture address and description from a Comment, and bindRoles registers them on the paging
 * controller. cardOf then reads the roles back through the model index and works out rectangles
 * and cut lines, which paint draws. Painting takes its data from the roles alone, so bindRoles has
 * to run on a controller before its rows are shown. Between paints the delegate keeps only its
 * picture store.
 */
#include "presentation/screens/course_details/widgets/comment_item_delegate.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "domain/models/courses/course_details_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr double kRadius = 12;
constexpr double kPadding = 14;
constexpr double kSpacing = 12;
constexpr double kStar = 16;
constexpr double kStarGap = 2;
constexpr double kNameStarsGap = 4;
constexpr double kCommentGap = 10;
constexpr int kStarCount = 5;

// The gap belongs to the row and is cut from its bottom, so neighbouring cards stand apart without
// spacing in the list.
QRect cardIn(const QRect& row)
{
    return row.adjusted(0, 0, 0, -ui::dp(CommentItemDelegate::gapUnits));
}
} // namespace

QString CommentItemDelegate::nameOf(const Comment& comment)
{
    // Trimmed before the test, so a name made only of blanks counts as missing.
    const QString name = comment.name.value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("مستخدم مجهول") : name;
}

int CommentItemDelegate::starsOf(const Comment& comment)
{
    // Only ratings above 0 reach filledStars. The negated comparison also turns away a rating that
    // converts to NaN, since NaN > 0 is false.
    if (!comment.rate || !(comment.rate->toDouble() > 0))
        return -1;
    return course_details::filledStars(comment.rate);
}

QString CommentItemDelegate::pictureOf(const Comment& comment)
{
    // A blank path is not passed to mediaUrl, so an empty address can stand for "no picture" in
    // the role.
    const QString path = comment.profile.value_or(QString()).trimmed();
    return path.isEmpty() ? QString() : AppConfiguration::mediaUrl(path);
}

QString CommentItemDelegate::descriptionOf(const Comment& comment)
{
    // With 4 stars and a text, the result is the rating phrase, an Arabic comma and the text. With
    // neither it is empty, and with only one of them there is no stray comma.
    QStringList parts;
    if (const int stars = starsOf(comment); stars >= 0)
        parts << QStringLiteral("التقييم %1 من 5").arg(stars);
    if (const QString text = comment.comment.value_or(QString()); !text.isEmpty())
        parts << text;
    return parts.join(QStringLiteral("، "));
}

// The functions capture nothing and work from the comment alone, so the controller may outlive the
// delegate. Each new controller needs its own call.
void CommentItemDelegate::bindRoles(PagingController<Comment>& controller)
{
    controller.setRole(nameRole, [](const Comment& c) { return nameOf(c); });
    controller.setRole(pictureRole, [](const Comment& c) { return pictureOf(c); });
    controller.setRole(starsRole, [](const Comment& c) { return starsOf(c); });
    controller.setRole(commentRole, [](const Comment& c) { return c.comment.value_or(QString()); });
    // A comment longer than the card shows is read whole under the pointer.
    controller.setRole(Qt::ToolTipRole, [](const Comment& c) { return c.comment.value_or(QString()); });
    controller.setItemTexts(&CommentItemDelegate::nameOf, &CommentItemDelegate::descriptionOf);
}

// Card and gap go to the base class as one height, 134 + 20 = 154 units; cardIn takes the gap off
// again.
CommentItemDelegate::CommentItemDelegate(QObject* parent) : ListItemDelegate(cardUnits + gapUnits, parent) { }

// Needs no painter and changes nothing, so the place of a row's parts can be asked for outside
// painting as well. The option must carry the row's rectangle and the layout direction.
CommentItemDelegate::Card CommentItemDelegate::cardOf(const QStyleOptionViewItem& option,
                                                      const QModelIndex& index)
{
    Card c;
    const Qt::LayoutDirection direction = option.direction;
    const QRect card = cardIn(option.rect);
    c.cardRect = card;
    // Laid out from the start edge as in a left-to-right row, then mirrored for right-to-left.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, card, logical); };

    c.nameFont = ui::font(15, 700);
    c.commentFont = ui::font(14, 400);
    const int padding = ui::dp(kPadding);
    const int avatar = ui::dp(2 * avatarRadiusUnits);
    const QRect avatarRect(card.left() + padding, card.top() + padding, avatar, avatar);
    c.avatarRect = visual(avatarRect);

    // QRect::right() is the last column inside the rectangle, hence the + 1. At scale 1, with the
    // card at x = 0 and 400 wide, the avatar covers 14 to 61, the texts start at 61 + 1 + 12 = 74
    // and are 400 - 14 - 74 = 312 wide.
    const int textsLeft = avatarRect.right() + 1 + ui::dp(kSpacing);
    const int textsWidth = qMax(0, card.right() + 1 - padding - textsLeft);
    // An index without the role must give -1 here, because toInt() on an invalid value yields 0,
    // which would show five uncoloured stars.
    const int stars = index.data(starsRole).isValid() ? index.data(starsRole).toInt() : -1;
    const int nameHeight = CustomText::linesHeight(1, c.nameFont);
    const int starSide = ui::dp(kStar);
    // For a name 20 high at scale 1 the band is 20 + 4 + 16 = 40, so it starts (48 - 40) / 2 = 4
    // below the avatar's top. Without stars the name alone is centred.
    const int bandHeight = stars >= 0 ? nameHeight + ui::dp(kNameStarsGap) + starSide : nameHeight;
    // The name (and the stars under it) in the middle of the avatar's height.
    const int nameTop = avatarRect.top() + (avatar - bandHeight) / 2;
    // value(0) gives an empty string when the layout yields no line, where indexing would be out
    // of range.
    c.name = CustomText::layoutLines(index.data(nameRole).toString(), c.nameFont, textsWidth, false, 1,
                                     direction)
                 .lines.value(0);
    c.nameRect = visual(QRect(textsLeft, nameTop, textsWidth, nameHeight));
    if (stars >= 0) {
        c.filledStars = stars;
        const int starsTop = nameTop + nameHeight + ui::dp(kNameStarsGap);
        // At scale 1 the stars start 16 + 2 = 18 apart. Each is mirrored on its own, so star 0
        // stays at the start edge and the coloured ones are counted from there in both directions.
        for (int i = 0; i < kStarCount; ++i)
            c.starRects << visual(
                QRect(textsLeft + i * (starSide + ui::dp(kStarGap)), starsTop, starSide, starSide));
    }

    const int commentTop = avatarRect.bottom() + 1 + ui::dp(kCommentGap);
    const int commentWidth = qMax(0, card.width() - 2 * padding);
    const int commentHeight = qMax(0, card.bottom() + 1 - padding - commentTop);
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int lineHeight = qMax(1, CustomText::linesHeight(1, c.commentFont));
    const int lines = qMax(1, commentHeight / lineHeight);
    c.commentLines = CustomText::layoutLines(index.data(commentRole).toString(), c.commentFont, commentWidth,
                                             true, lines, direction)
                         .lines;
    c.commentRect = visual(QRect(card.left() + padding, commentTop, commentWidth, commentHeight));
    return c;
}

// Asks the store about the same address paint uses. The failed case leaves the switch for the last
// return, so the function yields a value on every path.
CommentItemDelegate::Picture CommentItemDelegate::pictureState(const QModelIndex& index) const
{
    switch (m_pictures.state(index.data(pictureRole).toString())) {
    case RowPictures::State::none:
        return Picture::none;
    case RowPictures::State::loading:
        return Picture::loading;
    case RowPictures::State::loaded:
        return Picture::loaded;
    case RowPictures::State::failed:
        break;
    }
    return Picture::failed;
}

void CommentItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const double radius = ui::dpf(kRadius);
    // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole border inside
    // the card's rectangle.
    const QRectF cardRect = QRectF(c.cardRect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(AppColors::lightGrey(), 1));
    painter->setBrush(AppColors::lightGreybackgound());
    painter->drawRoundedRect(cardRect, radius, radius);

    // The picture, clipped to its circle; the grey person while there is none to show.
    const QImage picture = m_pictures.picture(index.data(pictureRole).toString(), option, index);
    QPainterPath circle;
    circle.addEllipse(QRectF(c.avatarRect));
    if (!picture.isNull()) {
        row_paint::coverShape(*painter, circle, picture);
    } else {
        painter->fillPath(circle, AppColors::lightGrey());
        row_paint::iconAt(*painter, QStringLiteral("person"), AppColors::greyText(),
                          c.avatarRect.width() * 2 / 3, QRectF(c.avatarRect).center());
    }

    // The side is already chosen from the direction here. AlignAbsolute stops Qt from swapping
    // left and right a second time in a right-to-left layout.
    const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    painter->setPen(AppColors::black());
    CustomText::drawLines(*painter, c.nameRect, { c.name }, c.nameFont, start, option.direction);

    if (!c.starRects.isEmpty()) {
        // The star rectangles share one size, so one coloured and one grey pixmap serve all five,
        // and the coloured one's rectangle can be the source for both.
        const int side = c.starRects.first().width();
        const QPixmap filled = row_paint::icon(*painter, QStringLiteral("star"), AppColors::primiry(), side);
        const QPixmap empty = row_paint::icon(*painter, QStringLiteral("star"), AppColors::lightGrey(), side);
        for (int i = 0; i < c.starRects.size(); ++i)
            painter->drawPixmap(QRectF(c.starRects[i]), i < c.filledStars ? filled : empty,
                                QRectF(filled.rect()));
    }

    if (!c.commentLines.isEmpty()) {
        painter->setPen(AppColors::greyShade(800));
        const Qt::Alignment top = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
            | Qt::AlignAbsolute | Qt::AlignTop;
        CustomText::drawLines(*painter, c.commentRect, c.commentLines, c.commentFont, top, option.direction);
    }

    // Drawn after the contents, so the card's background and texts do not cover the focus mark.
    paintFocus(*painter, option, index, QRectF(c.cardRect), kRadius);
    painter->restore();
}
