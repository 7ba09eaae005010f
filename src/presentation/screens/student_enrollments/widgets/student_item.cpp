/*
 * Turns one student into a painted list row. bindRoles gives a paging controller the functions
 * that answer the row's roles; cardOf reads the name from them and works out the rectangles, the
 * font and the cut name; paint draws that result and asks m_pictures for the image. The geometry
 * is computed again from the option on each call, so paint and other callers of cardOf agree as
 * long as they pass the same option and index.
 */
#include "presentation/screens/student_enrollments/widgets/student_item.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/elevation.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr double kRadius = 12;
constexpr double kPictureRadius = 10;
constexpr double kSpacing = 14;

// Takes off what the constructor adds to the card's height: at a scale of 1 a row 120 high loses 4
// above and 12 + 4 below, which leaves the 100 of cardUnits.
QRect cardIn(const QRect& row)
{
    const int shadow = ui::dp(StudentItem::shadowUnits);
    return row.adjusted(shadow, shadow, -shadow, -ui::dp(StudentItem::gapUnits) - shadow);
}
} // namespace

QString StudentItem::pictureOf(const OnlineStudentData& student)
{
    // Trimmed first, so a path of blanks counts as no picture.
    const QString path = student.profile.value_or(QString()).trimmed();
    return path.isEmpty() ? QString() : AppConfiguration::mediaUrl(path);
}

void StudentItem::bindRoles(PagingController<OnlineStudentData>& controller)
{
    controller.setRole(nameRole, [](const OnlineStudentData& s) { return s.name.value_or(QString()); });
    controller.setRole(pictureRole, [](const OnlineStudentData& s) { return pictureOf(s); });
    controller.setItemTexts(
        [](const OnlineStudentData& s) {
            // A name of blanks alone is treated like a missing one, so the row still has something
            // to be read aloud.
            const QString name = s.name.value_or(QString()).trimmed();
            return name.isEmpty() ? QStringLiteral("طالب") : name;
        },
        [](const OnlineStudentData&) { return QString(); });
}

StudentItem::StudentItem(QObject* parent) : ListItemDelegate(cardUnits + gapUnits + 2 * shadowUnits, parent)
{ }

StudentItem::Card StudentItem::cardOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Card c;
    const QRect card = cardIn(option.rect);
    c.cardRect = card;
    // Rectangles are placed from the left and mirrored within the card for right-to-left: in a
    // card from 4 to 395, a picture at 14 to 93 moves to 306 to 385, still 10 from its edge.
    auto visual = [&](const QRect& logical) { return QStyle::visualRect(option.direction, card, logical); };
    const int padding = ui::dp(paddingUnits);
    const int side = ui::dp(pictureUnits);
    const QRect picture(card.left() + padding, card.top() + (card.height() - side) / 2, side, side);
    c.pictureRect = visual(picture);
    c.nameFont = ui::font(18, 600);
    // right() is the last pixel inside the picture, so + 1 gives the first one after it.
    const int left = picture.right() + 1 + ui::dp(kSpacing);
    // A very narrow row would make this negative; 0 leaves the name no room instead.
    const int width = qMax(0, card.right() + 1 - padding - left);
    c.name = CustomText::layoutLines(index.data(nameRole).toString(), c.nameFont, width, false, 1,
                                     option.direction)
                 .lines.value(0);
    c.nameRect = visual(QRect(left, card.top(), width, card.height()));
    return c;
}

RowPictures::State StudentItem::pictureState(const QModelIndex& index) const
{
    return m_pictures.state(index.data(pictureRole).toString());
}

void StudentItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const Card c = cardOf(option, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const double radius = ui::dpf(kRadius);
    ui::paintElevation(*painter, QRectF(c.cardRect), radius, 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::white());
    painter->drawRoundedRect(QRectF(c.cardRect), radius, radius);

    QPainterPath box;
    const double pictureRadius = ui::dpf(kPictureRadius);
    box.addRoundedRect(QRectF(c.pictureRect), pictureRadius, pictureRadius);
    // Null while there is no image to draw; the grey box then takes the same shape and place.
    const QImage picture = m_pictures.picture(index.data(pictureRole).toString(), option, index);
    if (!picture.isNull()) {
        row_paint::coverShape(*painter, box, picture);
    } else {
        painter->fillPath(box, AppColors::lightGrey());
        row_paint::iconAt(*painter, QStringLiteral("person"), AppColors::greyText(),
                          c.pictureRect.width() / 2, QRectF(c.pictureRect).center());
    }

    painter->setPen(AppColors::black());
    const Qt::Alignment start = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft)
        | Qt::AlignAbsolute | Qt::AlignVCenter;
    CustomText::drawLines(*painter, c.nameRect, { c.name }, c.nameFont, start, option.direction);

    paintFocus(*painter, option, index, QRectF(c.cardRect), kRadius);
    painter->restore();
}
