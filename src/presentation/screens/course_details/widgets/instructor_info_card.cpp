/*
 * Lays out one instructor as a card and opens their page from its button. The constructor moves
 * the given record into the card and fills the labels from that copy; missing fields become empty
 * texts or zeros, while a missing rating or bio leaves no visible row. The same copy later
 * supplies the id for openProfile, so the button works without the course. The frame is painted by
 * the card itself, beneath its child widgets.
 */
#include "presentation/screens/course_details/widgets/instructor_info_card.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/divider_line.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/shared/card_icon.h"
#include "presentation/shared/course_texts.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

// The category name lets Qt's logging rules switch these messages on or off without touching the
// code.
Q_LOGGING_CATEGORY(lcInstructorCard, "academy.course")

namespace {
constexpr double kPicture = 70;
constexpr double kPictureRadius = 12;

// A missing count reads as 0. The unit is appended as it is, so callers include the leading space
// in it.
QString countText(const std::optional<std::int64_t>& count, const QString& unit)
{
    return QString::number(count.value_or(0)) + unit;
}
} // namespace

// The parameter is empty of use once moved, so the body reads m_instructor throughout.
InstructorInfoCard::InstructorInfoCard(Instructor instructor, QWidget* parent)
    : QWidget(parent), m_instructor(std::move(instructor))
{
    setObjectName(QStringLiteral("instructorInfoCard"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 16, 14, 16, 16);
    ui::setSpacing(column, 10);

    column->addWidget(CustomText::styled(QStringLiteral("المحاضر"), 16, 700, AppColors::greyShade(900)));
    column->addWidget(new DividerLine(this));

    auto* top = new QHBoxLayout;
    ui::setSpacing(top, 12);
    // Aligned to the top so that the picture stays level with the name when the facts beside it
    // grow taller.
    top->addWidget(NetworkImagesWidgets::personPicture(
                       AppConfiguration::mediaUrl(m_instructor.image.value_or(QString())), kPicture, 36,
                       kPictureRadius, this),
                   0, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    ui::setSpacing(facts, 6);
    auto* name
        = CustomText::styled(m_instructor.name.value_or(QString()), 16, 700, AppColors::greyShade(900));
    name->setObjectName(QStringLiteral("instructorName"));
    facts->addWidget(name);
    // Without a rating the whole row is skipped, star included, so an unrated instructor is not
    // shown with a zero. The counts below are treated differently and always appear.
    if (m_instructor.rating) {
        auto* ratingRow = new QHBoxLayout;
        ui::setSpacing(ratingRow, 4);
        ratingRow->addWidget(CardIcon::star(16, this));
        auto* rating
            = CustomText::styled(ratingText(m_instructor.rating), 13, 700, AppColors::greyShade(800));
        rating->setObjectName(QStringLiteral("instructorRating"));
        ratingRow->addWidget(rating);
        ratingRow->addStretch(1);
        facts->addLayout(ratingRow);
    }
    auto* stats = new QHBoxLayout;
    ui::setSpacing(stats, 14);
    const QStringList statTexts { countText(m_instructor.coursesCount, QStringLiteral(" دورة")),
                                  countText(m_instructor.studentsCount, QStringLiteral(" طالب")),
                                  countText(m_instructor.reviewsCount, QStringLiteral(" تقييم")) };
    for (const QString& text : statTexts)
        stats->addWidget(CustomText::styled(text, 12, 500, AppColors::greyText()));
    // Keeps the three counts together at the start of the line instead of spreading them over the
    // width.
    stats->addStretch(1);
    facts->addLayout(stats);
    top->addLayout(facts, 1);
    column->addLayout(top);

    auto* bio = CustomText::styled(m_instructor.bio.value_or(QString()), 13, 400, AppColors::greyShade(700));
    bio->setObjectName(QStringLiteral("instructorBio"));
    bio->setMaxLines(3);
    // A missing bio and an empty one are treated alike. A hidden widget takes no room in the
    // column, so no doubled gap is left above the button.
    bio->setVisible(!m_instructor.bio.value_or(QString()).isEmpty());
    column->addWidget(bio);

    // Capturing this is sound because the button is a child of the card and is destroyed with it.
    m_profile = new DefaultButton(
        QStringLiteral("عرض الملف الشخصي"), [this] { openProfile(); }, this);
    m_profile->setObjectName(QStringLiteral("instructorProfileButton"));
    m_profile->setIconName(QStringLiteral("account_circle"));
    m_profile->setBackgroundColor(AppColors::lavender());
    m_profile->setLabelColor(AppColors::primiry());
    // The button's label is the same for each instructor, so the name is added for screen readers
    // to tell whose profile it opens.
    if (m_instructor.name)
        m_profile->setAccessibleDescription(*m_instructor.name);
    column->addWidget(m_profile);
}

void InstructorInfoCard::openProfile()
{
    // The message is written before the id is checked, so a tap on a card without an id still
    // leaves a trace, with nothing after the colon.
    qCDebug(lcInstructorCard).noquote()
        << "Navigating to instructor profile: " + m_instructor.id.value_or(QString());
    // The page is found by its id, so without one the tap does nothing.
    if (!m_instructor.id)
        return;
    // currentState() may give null, in which case there is nowhere to push the page and the call
    // ends quietly.
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::mentorDetails, MentorDetailsArgs { m_instructor.id });
}

void InstructorInfoCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius of 14, the border and the fill are the same as those of the rating panel's card,
    // so change both together to keep them alike.
    const double r = ui::dpf(14);
    p.setPen(QPen(AppColors::lightGrey(), 1));
    p.setBrush(AppColors::lightGreybackgound());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}
