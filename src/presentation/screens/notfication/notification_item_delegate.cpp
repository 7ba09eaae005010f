/*
 * Paints notification rows straight from model roles, without a widget for each row. bindRoles
 * fills the roles from the notifications, cardOf turns a row's rectangle and roles into positions,
 * cut texts and colours, and paint draws that result. actions and cardOf take the close mark's
 * place from the same helper, so the area that reacts is the area that is drawn.
 */
#include "presentation/screens/notfication/notification_item_delegate.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr double kStripe = 10;
constexpr double kRadius = 10;
constexpr double kPadding = 8;
constexpr double kSpacing = 12;
constexpr double kTextGap = 4;
constexpr double kIcon = 35;
constexpr double kClose = 28;
constexpr double kCloseIcon = 18;
constexpr double kCloseInset = 2;

QString textOf(const QModelIndex& index, int role)
{
    return index.data(role).toString();
}

// The card of a row: the row without the gap under it.
QRect cardIn(const QRect& row)
{
    return row.adjusted(0, 0, 0, -ui::dp(NotificationItemDelegate::gapUnits));
}

// The close mark: in the top end corner of the card.
QRect closeIn(const QRect& card, Qt::LayoutDirection direction)
{
    const int side = ui::dp(kClose);
    const int inset = ui::dp(kCloseInset);
    // QRect::right() is the last pixel inside, hence the + 1. In a card from 0 with a width of
    // 400, a side of 28 and an inset of 2 give x = 370, which is mirrored to 2 for right-to-left.
    return QStyle::visualRect(direction, card,
                              QRect(card.right() + 1 - side - inset, card.top() + inset, side, side));
}
} // namespace

// Each getter turns a missing value into an empty string or false, so the painting code needs no
// checks for absent fields.
void NotificationItemDelegate::bindRoles(PagingController<DataNotfiy>& controller)
{
    controller.setRole(idRole, [](const DataNotfiy& n) { return n.id.value_or(QString()); });
    controller.setRole(titleRole, [](const DataNotfiy& n) {
        return n.data ? n.data->title.value_or(QString()) : QString();
    });
    controller.setRole(
        bodyRole, [](const DataNotfiy& n) { return n.data ? n.data->body.value_or(QString()) : QString(); });
    controller.setRole(dateRole, [](const DataNotfiy& n) { return n.createdAt.value_or(QString()); });
    controller.setRole(refusedRole,
                       [](const DataNotfiy& n) { return n.data && n.data->isAccepted == false; });
}

// The row height given to the base is card plus gap, 100 units; cardIn takes the same gap off
// again.
NotificationItemDelegate::NotificationItemDelegate(QObject* parent)
    : ListItemDelegate(heightUnits + gapUnits, parent)
{ }

// Works out the whole row without a painter. The date takes its full width first, and the title
// and body are cut to what is left between the bell and the date.
NotificationItemDelegate::Card NotificationItemDelegate::cardOf(const QStyleOptionViewItem& option,
                                                                const QModelIndex& index)
{
    Card c;
    const Qt::LayoutDirection direction = option.direction;
    const QRect card = cardIn(option.rect);
    c.cardRect = card;
    // Laid out from the start edge as in a left-to-right row, then mirrored for right-to-left.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, card, logical); };
    // The stripe is mirrored by hand because QStyle::visualRect works on whole-pixel rectangles
    // and would lose the fractional width.
    const double stripe = ui::dpf(kStripe);
    c.stripeRect = direction == Qt::RightToLeft
        ? QRectF(card.left() + card.width() - stripe, card.top(), stripe, card.height())
        : QRectF(card.left(), card.top(), stripe, card.height());

    c.title = textOf(index, titleRole);
    c.date = textOf(index, dateRole);
    c.stripeColor = index.data(refusedRole).toBool() ? AppColors::secondary() : AppColors::primiry();
    c.textColor = AppColors::black();
    c.dateColor = AppColors::greyText();
    c.titleFont = ui::font(16, 600);
    c.bodyFont = ui::font(14, 400);
    c.dateFont = ui::font(12, 400);

    // The row's content: the stripe's room and a gap, the bell, the texts, the date and a gap at
    // the end, in a band without the padding above and below.
    const int top = card.top() + ui::dp(kPadding);
    // At one pixel per unit this is 90 - 16 = 74, so the bell of 35 starts (74 - 35) / 2 = 19
    // pixels below the band's top.
    const int height = card.height() - 2 * ui::dp(kPadding);
    const int iconSide = ui::dp(kIcon);
    const QRect icon(card.left() + ui::dp(kStripe + 12), top + (height - iconSide) / 2, iconSide, iconSide);
    c.iconRect = visual(icon);

    const QFontMetrics dateMetrics(c.dateFont);
    // The large rectangle only gives the measurement room; the date is neither wrapped nor cut.
    const int dateWidth
        = dateMetrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::TextSingleLine, c.date).width();
    const int dateHeight = dateMetrics.height();
    const QRect date(card.right() + 1 - ui::dp(12) - dateWidth, top + (height - dateHeight) / 2, dateWidth,
                     dateHeight);
    c.dateRect = visual(date);

    const int textsLeft = icon.right() + 1 + ui::dp(kSpacing);
    // With a card 400 wide and a date 60 wide, the date starts at 328 and the texts at 69, which
    // leaves 328 - 12 - 69 = 247. A long date in a narrow card would make this negative, so it
    // stops at 0.
    const int textsWidth = qMax(0, date.left() - ui::dp(kSpacing) - textsLeft);
    // Replaces the full title with its single cut line; value(0) gives an empty string if there is
    // no line.
    c.title = CustomText::layoutLines(c.title, c.titleFont, textsWidth, true, 1, direction).lines.value(0);
    const CustomText::Lines body
        = CustomText::layoutLines(textOf(index, bodyRole), c.bodyFont, textsWidth, true, 2, direction);
    c.bodyLines = body.lines;
    c.bodyElided = body.elided;
    const int titleHeight = CustomText::linesHeight(1, c.titleFont);
    // An empty body still counts as one line, so the title stands where it would above a one-line
    // body.
    const int bodyHeight = CustomText::linesHeight(qMax(1, int(c.bodyLines.size())), c.bodyFont);
    // The title and the body, one under the other, in the middle of the band.
    const int textsTop = top + (height - titleHeight - ui::dp(kTextGap) - bodyHeight) / 2;
    c.titleRect = visual(QRect(textsLeft, textsTop, textsWidth, titleHeight));
    c.bodyRect = visual(QRect(textsLeft, textsTop + titleHeight + ui::dp(kTextGap), textsWidth, bodyHeight));

    // closeIn mirrors the rectangle itself, so it must not pass through visual again.
    c.closeRect = closeIn(card, direction);
    return c;
}

QList<ListItemDelegate::Action> NotificationItemDelegate::actions(const QStyleOptionViewItem& option,
                                                                  const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return { { deleteAction, Localization::tr(QStringLiteral("deleteNotification")),
               closeIn(cardIn(option.rect), option.direction), Qt::Key_Delete } };
}

void NotificationItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const double radius = ui::dpf(kRadius);
    QPainterPath card;
    card.addRoundedRect(QRectF(c.cardRect), radius, radius);
    painter->fillPath(card, AppColors::white());
    // The inner save and restore limit the clip to the stripe; the bell, texts and close mark are
    // drawn without it.
    painter->save();
    painter->setClipPath(card);
    painter->fillRect(c.stripeRect, c.stripeColor);
    painter->restore();

    // Icons are requested in device pixels to stay sharp: a bell 35 wide at a ratio of 2 is 70
    // pixels, drawn over 35.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap bell = AppIcons::pixmap(QStringLiteral("notifications"), AppColors::primiry(),
                                    int(c.iconRect.width() * dpr));
    bell.setDevicePixelRatio(dpr);
    painter->drawPixmap(c.iconRect, bell);

    // The texts start at the row's start edge, whatever the direction of their first letter.
    const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    painter->setPen(c.textColor);
    CustomText::drawLines(*painter, c.titleRect, { c.title }, c.titleFont, start, option.direction);
    CustomText::drawLines(*painter, c.bodyRect, c.bodyLines, c.bodyFont, start, option.direction);
    painter->setPen(c.dateColor);
    painter->setFont(c.dateFont);
    // The side in start is already resolved and marked absolute, so visualAlignment does not swap
    // it a second time.
    painter->drawText(c.dateRect, int(QStyle::visualAlignment(option.direction, start)), c.date);

    // The close mark: a round wash under the pointer, darker while pressed.
    const ActionLook look = lookOf(option, index, deleteAction);
    const QRectF close(c.closeRect);
    if (look.hovered || look.pressed) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::black(look.pressed ? 40 : 18));
        painter->drawEllipse(close);
    }
    const int iconSide = ui::dp(kCloseIcon);
    QPixmap mark = AppIcons::pixmap(QStringLiteral("close"), AppColors::darkGrey(), int(iconSide * dpr));
    mark.setDevicePixelRatio(dpr);
    // The mark is drawn at its own size around the centre, not stretched to the icon size. For
    // example, 18 at a ratio of 1.25 asks for 22 pixels after truncation, which are shown 17.6
    // wide.
    const QSizeF shown = QSizeF(mark.size()) / dpr;
    painter->drawPixmap(QRectF(close.center().x() - shown.width() / 2,
                               close.center().y() - shown.height() / 2, shown.width(), shown.height()),
                        mark, QRectF(mark.rect()));

    paintFocus(*painter, option, index, QRectF(c.cardRect), kRadius);
    painter->restore();
}
