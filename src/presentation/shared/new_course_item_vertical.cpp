/*
 * Builds a course card as a row of cover and text column, over the background that RaisedCard
 * paints. It sets no size of its own, so its height follows the layout and its width the space it
 * is given. The constructor fills the labels from its copy of the course, and the getters read
 * those labels back.
 */
#include "presentation/shared/new_course_item_vertical.h"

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
constexpr double kCover = 80;
constexpr double kRadius = 12;
} // namespace

NewCourseItemVertical::NewCourseItemVertical(const Course& course, QWidget* parent)
    : RaisedCard(kRadius, parent), m_course(course)
{
    setObjectName(QStringLiteral("newCourseItemVertical"));
    auto* row = new QHBoxLayout(this);
    // Shadow room plus padding: 3 + 10 = 13 units on each side, so the content starts 10 units
    // inside the visible card.
    ui::setMargins(row, shadowUnits + 10, shadowUnits + 10, shadowUnits + 10, shadowUnits + 10);
    ui::setSpacing(row, 12);

    auto* cover
        = new NetworkImagesWidgets(AppConfiguration::mediaUrl(m_course.coverImage.value_or(QString())),
                                   kCover, kCover, NetworkImagesWidgets::Fit::cover, this);
    cover->setObjectName(QStringLiteral("courseCover"));
    cover->setCornerRadius(10);
    // Aligned to the top so that the cover stays level with the title when the text column is
    // taller than its 80 units.
    row->addWidget(cover, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    ui::setSpacing(column, 8);
    m_title = new CustomText(m_course.title.value_or(QString()), TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("courseTitle"));
    m_title->setFontSize(14);
    m_title->setFontWeight(600);
    m_title->setMaxLines(2);
    column->addWidget(m_title);
    // When the cover is the taller side, the spare height goes here, which keeps the details line
    // at the bottom of the column.
    column->addStretch(1);

    auto* details = new QHBoxLayout;
    ui::setSpacing(details, 4);
    details->addWidget(CardIcon::star(14, this));
    // The same rating and price texts as the home card, from this course's own values.
    m_rating = new CustomText(::ratingText(m_course.rateAvg), TextStyleEnum::normal, this);
    m_rating->setObjectName(QStringLiteral("courseRating"));
    m_rating->setFontSize(12);
    details->addWidget(m_rating);
    ui::addSpace(details, 8);
    details->addWidget(new CardIcon(QStringLiteral("play_circle"), AppColors::greyShade(500), 14, this));
    // An absent count reads as 0 here.
    m_lessons = new CustomText(::lessonsText(m_course.lessonsCount, true), TextStyleEnum::normal, this);
    m_lessons->setObjectName(QStringLiteral("courseLessons"));
    m_lessons->setFontSize(12);
    m_lessons->setTextColor(AppColors::greyShade(600));
    details->addWidget(m_lessons);
    // Takes up the spare width, so the badge sits at the end of the line however long the rating
    // and lesson texts are.
    details->addStretch(1);
    // The :: picks the free function; the member priceText() would otherwise hide it, as with the
    // rating and lesson texts above.
    m_badge = new PriceBadge(::priceText(m_course.price), this);
    details->addWidget(m_badge);
    column->addLayout(details);
    row->addLayout(column, 1);

    // Attached after the labels are built, because the accessible name is read from the title
    // label.
    TapHandler::attach(this, [this] { openCourseDetails(m_course); }, { .name = m_title->text() });
}

QString NewCourseItemVertical::titleText() const
{
    return m_title->text();
}

QString NewCourseItemVertical::ratingText() const
{
    return m_rating->text();
}

QString NewCourseItemVertical::lessonsText() const
{
    return m_lessons->text();
}

QString NewCourseItemVertical::priceText() const
{
    return m_badge->text();
}
