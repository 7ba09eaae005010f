/*
 * Builds one column of course facts from the record, top to bottom, entirely in the constructor.
 * The helpers above the class assemble the rating panel and the group buttons, and the constructor
 * decides which optional blocks exist, so the pointers behind the accessors stay null for a block
 * that was left out. Nothing here follows later changes of the record: a changed course needs a
 * new widget. Taps leave by two ways, the callback given for the comments and the static
 * openGroupLink for the group buttons.
 */
#include "presentation/screens/course_details/widgets/course_title_and_details.h"

#include "core/themes/app_colors.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course_details_rules.h"
#include "domain/models/lesson/lesson_media.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/course_details/widgets/instructor_info_card.h"
#include "presentation/shared/card_icon.h"
#include "presentation/shared/course_texts.h"
#include "presentation/shared/tap_handler.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The light card of the rating and the comments.
class PanelCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The outline is one pixel wide and centred on its path, so the rectangle is pulled in by half
    // a pixel. On a card 100 wide the path runs from 0.5 to 99.5 and the line fills whole pixels;
    // without the inset half of it would be clipped at the widget's edge.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ui::dpf(14);
        p.setPen(QPen(AppColors::lightGrey(), 1));
        p.setBrush(AppColors::lightGreybackgound());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
};

// One half of the panel: an icon in a tinted circle, a label, and under it a value and what follows.
QBoxLayout* panelHalf(QWidget* parent, const QString& icon, const QColor& ink, const QColor& tint,
                      const QString& label, QWidget* value, QWidget* trailing)
{
    // The row has no parent yet. The caller must add it to a layout, which takes ownership and
    // gives the labels inside it the panel as their parent.
    auto* row = new QHBoxLayout;
    ui::setSpacing(row, 10);
    row->addWidget(RoundedBox::iconTile(icon, tint, ink, 40, 22, 20, parent));
    auto* texts = new QVBoxLayout;
    ui::setSpacing(texts, 2);
    texts->addWidget(CustomText::styled(label, 12, 500, AppColors::greyText()));
    auto* valueRow = new QHBoxLayout;
    ui::setSpacing(valueRow, 6);
    valueRow->addWidget(value);
    // A null trailing widget is allowed, as in the comments half, which has nothing after its
    // count.
    if (trailing)
        valueRow->addWidget(trailing);
    // The stretch takes the spare width, so the value and what follows it stay together at the
    // start of the line.
    valueRow->addStretch(1);
    texts->addLayout(valueRow);
    row->addLayout(texts, 1);
    return row;
}

// Gives five stars in a row whatever the number passed. With filled = 3, indexes 0 to 2 get the
// primary colour and 3 and 4 the grey one; zero or less leaves them all grey, five or more colours
// them all. The object names differ in the same way, so filled stars can be counted by name.
QWidget* starsRow(int filled, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ratingStars"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(row, 1);
    for (int i = 0; i < 5; ++i) {
        auto* star = new CardIcon(QStringLiteral("star"),
                                  i < filled ? AppColors::primiry() : AppColors::lightGrey(), 14, box);
        star->setObjectName(i < filled ? QStringLiteral("filledStar") : QStringLiteral("emptyStar"));
        row->addWidget(star);
    }
    return box;
}

DefaultButton* groupButton(const QString& label, const QString& icon, const QColor& color,
                           const QString& link, QWidget* parent)
{
    // The link is captured by value because the parameter is a reference and the tap comes long
    // after this function has returned.
    auto* button = new DefaultButton(
        label, [link] { CourseTitleAndDetails::openGroupLink(link); }, parent);
    button->setIconName(icon);
    button->setBackgroundColor(color);
    button->setLabelColor(AppColors::white());
    return button;
}
} // namespace

CourseTitleAndDetails::CourseTitleAndDetails(std::shared_ptr<const Course> course,
                                             std::function<void()> onShowComments, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courseTitleAndDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(column, 14);

    // The flag is read once, while building. Turning it on or off later neither adds nor removes
    // this row in an existing widget.
    if (Utiles::isEnabled) {
        auto* row = new QHBoxLayout;
        ui::setSpacing(row, 5);
        auto* title
            = CustomText::styled(course->title.value_or(QString()), 20, 700, AppColors::greyShade(900));
        title->setObjectName(QStringLiteral("courseTitle"));
        // The title takes the spare width, and the price and currency are aligned to the top so
        // that they stay level with its first line when it wraps.
        row->addWidget(title, 1);
        auto* price = CustomText::styled(course->price ? course->price->toText() : QString(), 18, 700,
                                         AppColors::primiry());
        price->setObjectName(QStringLiteral("coursePrice"));
        row->addWidget(price, 0, Qt::AlignTop);
        row->addWidget(CustomText::styled(QStringLiteral("ريال"), 16, 700, AppColors::primiry()), 0,
                       Qt::AlignTop);
        column->addLayout(row);
    }

    auto* description
        = CustomText::styled(course->description.value_or(QString()), 14, 400, AppColors::greyText());
    description->setObjectName(QStringLiteral("courseDescription"));
    // The text comes from the course record, so it is shown literally: a tag such as <b> appears
    // as characters instead of changing the formatting.
    description->setTextFormat(Qt::PlainText);
    column->addWidget(description);

    // The rating and the comments; a tap goes to the comments tab.
    m_ratingPanel = new PanelCard(this);
    m_ratingPanel->setObjectName(QStringLiteral("ratingPanel"));
    auto* panel = new QHBoxLayout(m_ratingPanel);
    ui::setMargins(panel, 14, 12, 14, 12);
    ui::setSpacing(panel, 14);
    // The number here and the stars beside it both come from rateAvg, so a change to one source
    // must be made to the other or they will disagree.
    auto* rating = CustomText::styled(ratingText(course->rateAvg), 16, 700, AppColors::greyShade(900));
    rating->setObjectName(QStringLiteral("courseRating"));
    // Both halves are added with stretch 1, so they share the width left by the divider and the
    // arrow.
    panel->addLayout(panelHalf(m_ratingPanel, QStringLiteral("star"), AccentColors::amber(),
                               AccentColors::amber().lighter(185), QStringLiteral("التقييم"), rating,
                               starsRow(course_details::filledStars(course->rateAvg), m_ratingPanel)),
                     1);
    auto* divider = new RoundedBox(AppColors::lightGrey(), 0, m_ratingPanel);
    ui::setFixedWidth(divider, 1);
    panel->addWidget(divider);
    // A missing count is shown as 0, so the label is never without a number.
    auto* comments
        = CustomText::styled(QString::number(course->commentsCount.value_or(0)) + QStringLiteral(" تعليق"),
                             16, 700, AppColors::greyShade(900));
    comments->setObjectName(QStringLiteral("courseCommentsCount"));
    panel->addLayout(panelHalf(m_ratingPanel, QStringLiteral("chat_bubble"), AccentColors::blue(),
                               AccentColors::lightBlue(), QStringLiteral("التعليقات"), comments, nullptr),
                     1);
    auto* arrow = new CardIcon(QStringLiteral("arrow_forward_ios"), AppColors::greyText(), 16, m_ratingPanel);
    panel->addWidget(arrow);
    // This must come after both labels are made, since the spoken description is put together from
    // their texts. The texts are read once here. The callback is moved because nothing below uses
    // it, and the ring radius of 14 matches the corners PanelCard paints.
    TapHandler::attach(m_ratingPanel, std::move(onShowComments),
                       { .name = QStringLiteral("التعليقات"),
                         .description = QStringLiteral("التقييم ") + rating->text() + QStringLiteral("، ")
                             + comments->text(),
                         .ringRadius = 14 });
    column->addWidget(m_ratingPanel);

    // The card takes its instructor by value, so it holds its own copy and does not depend on the
    // lifetime of the course record.
    if (course->instructor) {
        m_instructor = new InstructorInfoCard(*course->instructor, this);
        column->addWidget(m_instructor);
    }

    // The shared rule decides whether the block appears at all; after that each link is tested
    // separately before it is dereferenced. Two buttons have equal stretch and split the row,
    // while a single one fills it.
    if (course_details::showsGroupLinks(*course)) {
        auto* heading
            = CustomText::styled(QStringLiteral("روابط المجموعات"), 16, 700, AppColors::greyShade(900));
        heading->setObjectName(QStringLiteral("groupLinksHeading"));
        column->addWidget(heading);
        auto* row = new QHBoxLayout;
        ui::setSpacing(row, 10);
        if (course->whatsappLink) {
            m_whatsapp = groupButton(QStringLiteral("واتساب"), QStringLiteral(":/assets/images/whatsapp.svg"),
                                     AccentColors::green(), *course->whatsappLink, this);
            m_whatsapp->setObjectName(QStringLiteral("whatsappButton"));
            row->addWidget(m_whatsapp, 1);
        }
        if (course->telegramLink) {
            m_telegram
                = groupButton(QStringLiteral("تيليجرام"), QStringLiteral(":/assets/images/telegram.svg"),
                              AccentColors::blue(), *course->telegramLink, this);
            m_telegram->setObjectName(QStringLiteral("telegramButton"));
            row->addWidget(m_telegram, 1);
        }
        column->addLayout(row);
    }
}

// Being static, this needs no live widget, which lets the button's action carry nothing but its
// copy of the link.
void CourseTitleAndDetails::openGroupLink(const QString& link)
{
    if (link.isEmpty())
        return;
    // Only a web address goes to the system; anything else could start a program.
    const QUrl url(link);
    // The order matters: the address check comes first and short-circuits, so a refused address
    // never reaches openUrl. A refusal and a failure of the system to open the address end in the
    // same message.
    if (!lesson_media::isOpenable(url) || !QDesktopServices::openUrl(url))
        OverLays::snack(SnakState::failed, QStringLiteral("لا يمكن فتح الرابط"));
}
