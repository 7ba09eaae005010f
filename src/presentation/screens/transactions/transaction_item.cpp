/*
 * Turns one transaction into a painted list row. bindRoles tells a paging controller how to answer
 * the roles with text and colours ready to show; cardOf reads those roles and computes the
 * rectangles, fonts and colours; paint draws them without measuring the layout again. The two
 * accessible functions give the spoken form of the same transaction. Roles, layout and painting
 * have to change together, since each relies on what the one before it provides.
 */
#include "presentation/screens/transactions/transaction_item.h"

#include "core/themes/app_colors.h"
#include "domain/models/transactions/transaction_texts.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/shared/raised_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr double kRadius = 12;
constexpr double kPadding = 16;
constexpr double kDot = 12;
constexpr double kSpacing = 12;
constexpr double kArrow = 16;
constexpr double kLineGap = 8;
constexpr double kChipPadH = 8;
constexpr double kChipPadV = 3;

// The card of a row: the row without the gap under it, the shadow's room inside.
QRect cardIn(const QRect& row)
{
    // Only the gap is removed here; the shadow's room is taken off in cardOf, because
    // RaisedCard::paint is given the outer rectangle.
    return row.adjusted(0, 0, 0, -ui::dp(TransactionItem::gapUnits));
}

// The room a one-line text takes, its glyphs' overhang included.
int textWidth(const QFont& font, const QString& text)
{
    // Glyphs may reach past their advance, so the larger measure counts, plus 2 spare pixels: an
    // advance of 50 and bounds of 53 give 55. A smaller result would make paint cut texts that
    // fit.
    const QFontMetrics metrics(font);
    return qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()) + 2;
}
} // namespace

void TransactionItem::bindRoles(PagingController<Transaction>& controller)
{
    using namespace transaction_texts;
    controller.setRole(idRole, [](const Transaction& t) { return t.id; });
    controller.setRole(referenceRole, [](const Transaction& t) { return rowReference(t.id); });
    controller.setRole(amountRole, [](const Transaction& t) -> QString {
        return QStringLiteral("SAR ") + t.amount + QLatin1Char(' ');
    });
    controller.setRole(statusTextRole, [](const Transaction& t) { return statusText(t.status); });
    controller.setRole(statusColorRole, [](const Transaction& t) { return listStatusColor(t.status); });
    controller.setRole(dateRole, [](const Transaction& t) { return listDate(t.createdAt); });
}

QString TransactionItem::accessibleName(const Transaction& t)
{
    return QStringLiteral("معاملة رقم ") + t.id;
}

QString TransactionItem::accessibleDescription(const Transaction& t)
{
    using namespace transaction_texts;
    // The amount is always the first part; status and date join only when they have text. An
    // amount of 250 with neither reads "SAR 250", with no separator left hanging.
    QStringList parts { QString(QStringLiteral("SAR ") + t.amount) };
    if (const QString status = statusText(t.status); !status.isEmpty())
        parts << status;
    if (const QString date = listDate(t.createdAt); !date.isEmpty())
        parts << date;
    return parts.join(QStringLiteral("، "));
}

// The row is the card's height plus the gap that cardIn takes off again.
TransactionItem::TransactionItem(QObject* parent) : ListItemDelegate(heightUnits + gapUnits, parent) { }

// Works from the outside in: the dot and the arrow at the two ends, then the two lines of text
// between them. On each line the text at the end is measured first and the one at the start gets
// what is left.
TransactionItem::Card TransactionItem::cardOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Card c;
    const Qt::LayoutDirection direction = option.direction;
    const QRect outer = cardIn(option.rect);
    c.cardRect = outer;
    const int shadow = ui::dp(RaisedCard::shadowUnits);
    const QRect card = outer.adjusted(shadow, shadow, -shadow, -shadow);
    // Laid out from the start edge as in a left-to-right row, then mirrored for right-to-left.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(direction, outer, logical); };

    c.reference = index.data(referenceRole).toString();
    c.amount = index.data(amountRole).toString();
    c.statusText = index.data(statusTextRole).toString();
    c.date = index.data(dateRole).toString();
    c.statusColor = index.data(statusColorRole).value<QColor>();
    c.chipTextColor = transaction_texts::readableOn(c.statusColor);
    c.amountColor = AppColors::primiry();
    c.dateColor = AppColors::greyText();
    c.referenceFont = ui::font(16, 600);
    c.amountFont = ui::font(16, 700);
    c.chipFont = ui::font(12, 500);
    c.dateFont = ui::font(12, 400);

    const int left = card.left() + ui::dp(kPadding);
    // right() is the last pixel inside, so + 1 makes this an exclusive edge and widths can be
    // found by plain subtraction.
    const int right = card.right() + 1 - ui::dp(kPadding);
    const int centreY = card.center().y();

    const int dot = ui::dp(kDot);
    // Mirroring keeps the distance from the edge: in an outer rectangle from 0 to 399, a dot 12
    // wide at 20 moves to 368 for right-to-left.
    c.dotRect = visual(QRect(left, centreY - dot / 2, dot, dot));
    const int arrow = ui::dp(kArrow);
    const QRect arrowRect(right - arrow, centreY - arrow / 2, arrow, arrow);
    c.arrowRect = visual(arrowRect);

    // The column between the dot and the arrow: two lines, each with one text at either end.
    const int colLeft = left + dot + ui::dp(kSpacing);
    // Uses the arrow's unmirrored rectangle; c.arrowRect may already be on the other side.
    const int colRight = arrowRect.left() - ui::dp(kSpacing);
    const QFontMetrics refMetrics(c.referenceFont);
    const QFontMetrics chipMetrics(c.chipFont);
    // Each line is as high as the taller of its two texts, so neither is clipped and both can be
    // centred on it.
    const int line1 = qMax(refMetrics.height(), QFontMetrics(c.amountFont).height());
    const int chipHeight = chipMetrics.height() + 2 * ui::dp(kChipPadV);
    const int line2 = qMax(chipHeight, QFontMetrics(c.dateFont).height());
    // Centres both lines and the gap as one block: with lines of 20 and 18, a gap of 8 and a
    // centre at 50, the top is 50 - 46 / 2 = 27.
    const int top = centreY - (line1 + ui::dp(kLineGap) + line2) / 2;

    // A long amount may take half of the column at most, so the reference keeps some room. In a
    // column from 44 to 344 the limit is 150.
    const int amountWidth = qMin(textWidth(c.amountFont, c.amount), (colRight - colLeft) / 2);
    c.amountRect = visual(QRect(colRight - amountWidth, top, amountWidth, line1));
    // With an amount 80 wide in that column, 344 - 80 - 12 - 44 leaves the reference 208; in a
    // very narrow row the result stops at 0.
    const int refWidth = qMax(0, colRight - amountWidth - ui::dp(kSpacing) - colLeft);
    c.referenceRect = visual(QRect(colLeft, top, refWidth, line1));

    const int line2Top = top + line1 + ui::dp(kLineGap);
    const int dateWidth = qMin(textWidth(c.dateFont, c.date), (colRight - colLeft) / 2);
    c.dateRect = visual(QRect(colRight - dateWidth, line2Top, dateWidth, line2));
    // Without a status the chip's rectangles stay empty, which is how paint knows to draw no chip.
    if (!c.statusText.isEmpty()) {
        const int maxChip = qMax(0, colRight - dateWidth - ui::dp(kSpacing) - colLeft);
        // The chip hugs its text and padding, but stops short of the date by the usual spacing.
        const int chipWidth = qMin(textWidth(c.chipFont, c.statusText) + 2 * ui::dp(kChipPadH), maxChip);
        const QRect chip(colLeft, line2Top + (line2 - chipHeight) / 2, chipWidth, chipHeight);
        c.chipRect = visual(chip);
        c.chipTextRect = visual(chip.adjusted(ui::dp(kChipPadH), 0, -ui::dp(kChipPadH), 0));
    }
    return c;
}

void TransactionItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    RaisedCard::paint(*painter, QRectF(c.cardRect), kRadius);

    painter->setPen(Qt::NoPen);
    painter->setBrush(c.statusColor);
    painter->drawEllipse(QRectF(c.dotRect));

    // AlignAbsolute stops Qt from swapping left and right itself under right-to-left; the side has
    // been chosen here already.
    const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    const Qt::Alignment end = (option.direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    // Sets the pen for each text, since the dot and the chip leave the painter with pens of their
    // own.
    auto text = [&](const QRect& r, const QString& s, const QFont& font, const QColor& color,
                    Qt::Alignment alignment) {
        painter->setPen(color);
        // Only a text longer than its room is cut (an amount in a very narrow window).
        const QString shown = textWidth(font, s) > r.width()
            ? QFontMetrics(font).elidedText(s, Qt::ElideRight, r.width())
            : s;
        CustomText::drawLines(*painter, r, { shown }, font, alignment, option.direction);
    };
    text(c.referenceRect, c.reference, c.referenceFont, AppColors::black(), start);
    text(c.amountRect, c.amount, c.amountFont, c.amountColor, end);

    if (!c.chipRect.isEmpty()) {
        QColor fill = c.statusColor;
        fill.setAlphaF(0.1f);
        const double radius = c.chipRect.height() / 2.0;
        // Half a pixel in on each side, so the border's outer half stays within the chip's
        // rectangle.
        const QRectF chip = QRectF(c.chipRect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setBrush(fill);
        painter->setPen(QPen(c.statusColor, qMax(1.0, ui::dpf(1))));
        painter->drawRoundedRect(chip, radius, radius);
        text(c.chipTextRect, c.statusText, c.chipFont, c.chipTextColor, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    text(c.dateRect, c.date, c.dateFont, c.dateColor, end);

    // The forward arrow points the way the reading goes.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString arrowName = option.direction == Qt::RightToLeft ? QStringLiteral("chevron_left")
                                                                  : QStringLiteral("chevron_right");
    QPixmap arrow = AppIcons::pixmap(arrowName, AppColors::greyText(), int(c.arrowRect.width() * dpr));
    arrow.setDevicePixelRatio(dpr);
    painter->drawPixmap(c.arrowRect, arrow);

    // The focus mark follows the card's visible edge, so the shadow's room is taken off the outer
    // rectangle here too.
    paintFocus(*painter, option, index,
               QRectF(c.cardRect)
                   .adjusted(ui::dpf(RaisedCard::shadowUnits), ui::dpf(RaisedCard::shadowUnits),
                             -ui::dpf(RaisedCard::shadowUnits), -ui::dpf(RaisedCard::shadowUnits)),
               kRadius);
    painter->restore();
}
