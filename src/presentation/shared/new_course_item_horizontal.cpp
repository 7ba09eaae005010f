/*
 * Builds a fixed-size course card out of child widgets, stacked in one column over the background
 * that RaisedCard paints. The constructor does the work: it copies the course, fills the labels
 * from that copy with fallbacks for absent values, and attaches the tap handler last, once the
 * title label it reads exists. The text getters read back from the labels, not from the course.
 */
#include "presentation/shared/new_course_item_horizontal.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/shared/card_icon.h"
#include "presentation/shared/course_texts.h"
#include "presentation/shared/open_course.h"
#include "presentation/shared/price_badge.h"
#include "presentation/shared/tap_handler.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// kWidth leaves out the shadow, which the constructor adds on both sides, while kHeight already
// includes it.
constexpr double kWidth = 160;
constexpr double kHeight = 192;
constexpr double kCoverHeight = 100;
constexpr double kRadius = 12;
constexpr double kAvatar = 14;
} // namespace

NewCourseItemHorizontal::NewCourseItemHorizontal(const Course& course, QWidget* parent)
    : RaisedCard(kRadius, parent), m_course(course)
{
    setObjectName(QStringLiteral("newCourseItemHorizontal"));
    // The card's size includes the room for its shadow.
    ui::setFixedSize(this, kWidth + 2 * shadowUnits, kHeight);
    auto* column = new QVBoxLayout(this);
    // The side margins take back what was added to the width: 160 + 2 * 3 = 166, less 3 on each
    // side, leaves exactly 160 for the cover.
    ui::setMargins(column, shadowUnits, shadowUnits, shadowUnits, shadowUnits + 6);
    ui::setSpacing(column, 4);

    auto* cover
        = new NetworkImagesWidgets(AppConfiguration::mediaUrl(m_course.coverImage.value_or(QString())),
                                   kWidth, kCoverHeight, NetworkImagesWidgets::Fit::cover, this);
    cover->setObjectName(QStringLiteral("courseCover"));
    cover->setCornerRadius(kRadius);
    column->addWidget(cover);

    auto* texts = new QVBoxLayout;
    ui::setMargins(texts, 8, 2, 8, 0);
    ui::setSpacing(texts, 4);
    m_title = new CustomText(m_course.title.value_or(QString()), TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("courseTitle"));
    m_title->setFontSize(12);
    m_title->setFontWeight(600);
    m_title->setMaxLines(2);
    texts->addWidget(m_title);

    auto* instructorRow = new QHBoxLayout;
    ui::setSpacing(instructorRow, 4);
    // The instructor may be absent, or present without an image or a name; each value is checked
    // on its own, so a missing image does not hide a known name.
    const auto& instructor = m_course.instructor;
    auto* avatar = new NetworkImagesWidgets(
        AppConfiguration::mediaUrl(instructor && instructor->image ? *instructor->image : QString()), kAvatar,
        kAvatar, NetworkImagesWidgets::Fit::cover, this);
    avatar->setObjectName(QStringLiteral("instructorAvatar"));
    avatar->setCircular(true);
    // Qt fills the widget with the palette's Window colour before its own painting, so the grey
    // set below lies under the picture.
    avatar->setAutoFillBackground(true);
    QPalette pal = avatar->palette();
    pal.setColor(QPalette::Window, AppColors::greyShade(200));
    avatar->setPalette(pal);
    m_instructor
        = new CustomText(instructor && instructor->name ? *instructor->name : QStringLiteral("غير معروف"),
                         TextStyleEnum::normal, this);
    m_instructor->setObjectName(QStringLiteral("instructorName"));
    m_instructor->setFontSize(9);
    m_instructor->setTextColor(AppColors::greyShade(600));
    m_instructor->setMaxLines(1);
    instructorRow->addWidget(avatar);
    instructorRow->addWidget(m_instructor, 1);
    texts->addLayout(instructorRow);
    column->addLayout(texts);
    // The height is fixed, so this stretch takes up the spare room and keeps the rating row at the
    // bottom whether the title has one line or two.
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    ui::setMargins(bottom, 8, 0, 8, 0);
    ui::setSpacing(bottom, 3);
    bottom->addWidget(CardIcon::star(12, this));
    // The leading :: is needed: the member ratingText() takes no argument and would hide the free
    // function. The same goes for priceText() below.
    m_rating = new CustomText(::ratingText(m_course.rateAvg), TextStyleEnum::normal, this);
    m_rating->setObjectName(QStringLiteral("courseRating"));
    m_rating->setFontSize(10);
    m_rating->setFontWeight(600);
    bottom->addWidget(m_rating);
    bottom->addStretch(1);
    m_badge = new PriceBadge(::priceText(m_course.price), this);
    bottom->addWidget(m_badge);
    column->addLayout(bottom);

    TapHandler::attach(this, [this] { openCourseDetails(m_course); }, { .name = m_title->text() });
}

QString NewCourseItemHorizontal::titleText() const
{
    return m_title->text();
}

QString NewCourseItemHorizontal::instructorText() const
{
    return m_instructor->text();
}

QString NewCourseItemHorizontal::ratingText() const
{
    return m_rating->text();
}

QString NewCourseItemHorizontal::priceText() const
{
    return m_badge->text();
}
