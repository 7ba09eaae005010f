/*
 * Builds a scrolling column of fixed texts with two buttons below them. The exam id is the only
 * input: it decides whether the start button gets an action, and it goes along to the questions
 * route. Both buttons look up the navigator when clicked, so nothing happens if the page is in
 * none at that moment.
 */
#include "presentation/screens/questions/assignments_screen.h"

#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/questions/widgets/assignments_app_bar.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;
} // namespace

AssignmentsScreen::AssignmentsScreen(QString examId, QWidget* parent)
    : QWidget(parent), m_examId(std::move(examId))
{
    m_bar = new AssignmentsAppBar(QString(), this);
    QVBoxLayout* page = startPage(this, QStringLiteral("assignmentsScreen"), AppColors::white(), m_bar);
    QScrollArea* scroll = page_scroll::area(this);
    // Filled in by centredColumn through its second argument, so it may only be used after that
    // call.
    QVBoxLayout* column = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, column);
    ui::setMargins(column, 24, 24, 24, 24);
    ui::setSpacing(column, 12);

    auto* title = CustomText::styled(QStringLiteral("الامتحان: مشروع الفصل 01\nقم بإنشاء موجز خاص بك"), 20,
                                     700, AppColors::black(), body);
    title->setObjectName(QStringLiteral("assignmentTitle"));
    title->setWordWrap(true);
    column->addWidget(title);

    auto* time = new QWidget(body);
    time->setObjectName(QStringLiteral("assignmentTime"));
    auto* timeRow = new QHBoxLayout(time);
    timeRow->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(timeRow, 8);
    timeRow->addWidget(new IconView(QStringLiteral("schedule"), AppColors::greyText(), 20, time));
    timeRow->addWidget(
        CustomText::styled(QStringLiteral("5 دقائق لاكمال"), 14, 500, AppColors::greyText(), time));
    timeRow->addStretch(1);
    column->addWidget(time);

    // The three labels share one object name, so a lookup by name has to ask for all children to
    // get more than one of them.
    for (const QString& line :
         { QStringLiteral(" هذا هو مشروعك من الدرجة الأولى"),
           QStringLiteral("يمكن العثور على التعليمات في ملف"), QStringLiteral("الخطوة التالية") }) {
        auto* text = CustomText::styled(line, 16, 500, AppColors::greyShade(800), body);
        text->setObjectName(QStringLiteral("assignmentLine"));
        text->setWordWrap(true);
        column->addWidget(text);
    }
    ui::addSpace(column, 12);

    // The exam the page was opened for; without one there is nothing to start.
    std::function<void()> start;
    // For an id such as "12" the click pushes the questions route with ExamArgs holding "12". The
    // lambda reads m_examId through this, so it depends on the screen being alive.
    if (!m_examId.isEmpty())
        start = [this] {
            if (WidgetNavigator* nav = WidgetNavigator::of(this))
                nav->pushNamed(Routes::questions, ExamArgs { m_examId });
        };
    // start is moved into the button and must not be used after this call.
    m_start = new DefaultButton(QStringLiteral("ابدأ الامتحان"), std::move(start), body);
    m_start->setObjectName(QStringLiteral("startExamButton"));
    m_start->setLabelColor(AppColors::white());
    column->addWidget(m_start);
    m_skip = new DefaultButton(
        QStringLiteral("تخطي الامتحان"),
        [this] {
            // Skipping only asks the navigator to leave the page; no result or exam id is passed
            // on.
            if (WidgetNavigator* nav = WidgetNavigator::of(this))
                nav->maybePop();
        },
        body);
    m_skip->setObjectName(QStringLiteral("skipExamButton"));
    m_skip->setLabelColor(AppColors::white());
    m_skip->setBackgroundColor(AppColors::black());
    column->addWidget(m_skip);
    // Takes the spare height on a tall window, so the texts and buttons stay together at the top.
    column->addStretch(1);
    // The scroll area takes ownership of body here, and with it the labels and buttons created as
    // its children.
    scroll->setWidget(body);
    // The stretch gives the scroll area the height that is left in the page's column.
    page->addWidget(scroll, 1);
}
