/*
 * Lays out a lesson as a single pressable row and opens it when the course holder agrees. The row
 * owns a copy of the lesson but shares the course, so a press is judged by the course as it stands
 * at that moment, not as it was when the row was built. TapHandler routes presses to open() and
 * carries the accessible texts, which are collected while the visible parts are added.
 */
#include "presentation/screens/course_details/widgets/course_content_item.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/shared/tap_handler.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr double kRadius = 10;
} // namespace

CourseContentItem::CourseContentItem(Lessons lesson, std::shared_ptr<const Course> course, QWidget* parent)
    : QWidget(parent), m_lesson(std::move(lesson)), m_course(std::move(course))
{
    setObjectName(QStringLiteral("lessonRow"));
    // The fixed height keeps the surrounding column from stretching the rows when there is room to
    // spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 12, 10, 12, 10);
    ui::setSpacing(row, 10);

    auto* play = RoundedBox::iconTile(QStringLiteral("play_arrow"), AppColors::primiry(), AppColors::white(),
                                      32, 20, 16, this);
    row->addWidget(play);
    const QString title = m_lesson.title.value_or(QString());
    auto* titleText = CustomText::styled(title, 14, 700, AppColors::greyShade(900));
    titleText->setObjectName(QStringLiteral("lessonTitle"));
    titleText->setMaxLines(2);
    // The only part with a stretch factor: the title takes the spare width, and the icons and the
    // time stay at the end.
    row->addWidget(titleText, 1);

    // Puts into words what the padlock and the clock show: a locked lesson of 10:00 is described
    // as for subscribers, then 10:00.
    QStringList details;
    if (showsPadlock()) {
        auto* padlock = new IconView(QStringLiteral("lock_open_outline"), AppColors::greyText(), 18, this);
        padlock->setObjectName(QStringLiteral("lessonPadlock"));
        row->addWidget(padlock);
        details << QStringLiteral("للمشتركين");
    } else {
        details << QStringLiteral("مجاني");
    }
    row->addWidget(new IconView(QStringLiteral("schedule"), AppColors::greyText(), 18, this));
    const QString time = m_lesson.time.value_or(QString());
    auto* timeText = CustomText::styled(time, 12, 500, AppColors::greyText());
    timeText->setObjectName(QStringLiteral("lessonTime"));
    timeText->setMaxLines(1);
    timeText->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(timeText);
    // An empty time is left out, so that the description does not end in a bare comma.
    if (!time.isEmpty())
        details << time;

    TapHandler::attach(
        this, [this] { open(); },
        { .name = title, .description = details.join(QStringLiteral("، ")), .ringRadius = kRadius });
}

bool CourseContentItem::showsPadlock() const
{
    // An unset flag is not equal to true, so a lesson that does not say it is free gets the
    // padlock. This decides only the mark; open() asks the holder in either case.
    return m_lesson.isFree != true;
}

void CourseContentItem::open()
{
    // The holder has told the user the reason when it refuses, so the row adds no message.
    if (!m_course || !CourseDetailsCubit::get(this).validateNavToLesson(*m_course, m_lesson))
        return;
    // A missing id travels as an empty string; the route is pushed all the same.
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(Routes::lesson,
                       LessonArgs { m_lesson.id.value_or(QString()), m_course->id.value_or(QString()) });
}

void CourseContentItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ui::dpf(kRadius);
    // The border darkens under the pointer as a sign that the row can be pressed.
    p.setPen(QPen(underMouse() ? AppColors::darkGrey() : AppColors::lightGrey(), 1));
    p.setBrush(AppColors::white());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}
