/*
 * Shows one course and keeps the page in step with its loading, cart state and tabs. The
 * constructor builds the bar and the empty scroll column, shows the course the cubit last loaded
 * if its id matches, then queues a fresh load. Both paths end in showCourse(), which rebuilds the
 * content only when the course differs. The bar, the outline and the rating tab share the Course
 * object behind m_course, so a changed flag needs only a refresh. The tab controller's index
 * drives showTab(), which makes the later tabs on demand.
 */
#include "presentation/screens/course_details/course_details_screen.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course_details_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/circle_icon_button.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/componants/share_sheet.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/course_comments_tab.h"
#include "presentation/screens/course_details/widgets/course_content_list.h"
#include "presentation/screens/course_details/widgets/course_title_and_details.h"
#include "presentation/screens/course_details/widgets/cover_widget.h"
#include "presentation/screens/course_details/widgets/write_rate.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 900;

// These values serve as controller indexes and as page positions in m_tabView, and they follow the
// order of the titles given to the tab bar. Change all of them together.
enum Tab { kOutlineTab = 0, kCommentsTab = 1, kRateTab = 2 };
} // namespace

CourseDetails::CourseDetails(QString courseId, QWidget* parent)
    : QWidget(parent),
      m_id(std::move(courseId)),
      m_cubit(CourseDetailsCubit::get(this)),
      m_course(std::make_shared<Course>())
{
    // The bar: back at the start, the course's actions at the end.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("courseDetailsBar"));
    auto* row = new QHBoxLayout(m_bar);
    ui::setMargins(row, 12, 8, 12, 8);
    ui::setSpacing(row, 8);
    m_back = new CircleIconButton(
        bar_buttons::backIconName(this), QStringLiteral("رجوع"), [this] { goBack(); }, m_bar);
    m_back->setObjectName(QStringLiteral("backButton"));
    row->addWidget(m_back);
    row->addStretch(1);
    // The handler reads m_course when pressed, so it passes the course shown at that moment, not
    // the empty one the constructor starts with.
    m_question = new CircleIconButton(
        QStringLiteral("question_answer"), QStringLiteral("اسأل المحاضر"),
        [this] {
            if (Navigator* nav = Utiles::navigatorKey().currentState())
                nav->pushNamed(Routes::askQuestion, AskQuestionArgs { m_course });
        },
        m_bar);
    m_question->setObjectName(QStringLiteral("questionButton"));
    m_share = new CircleIconButton(
        QStringLiteral("share"), QStringLiteral("مشاركة الدورة"),
        [this] { ShareSheet::show(m_share, m_course->link.value_or(QString())); }, m_bar);
    m_share->setObjectName(QStringLiteral("shareButton"));
    m_cart = new CircleIconButton(
        QStringLiteral("shopping_cart"), QStringLiteral("أضف إلى السلة"), [this] { addToCart(); }, m_bar);
    m_cart->setObjectName(QStringLiteral("addToCartButton"));
    m_students = new CircleIconButton(
        QStringLiteral("visibility"), QStringLiteral("الطلاب المشتركون"),
        [this] {
            if (Navigator* nav = Utiles::navigatorKey().currentState())
                nav->pushNamed(Routes::studentEnrollments, CmsPageArrguments { m_id });
        },
        m_bar);
    m_students->setObjectName(QStringLiteral("studentsButton"));
    for (CircleIconButton* button : { m_question, m_share, m_cart, m_students }) {
        button->setAccessibleDescription(QString());
        row->addWidget(button);
    }

    QVBoxLayout* column = startPage(this, QStringLiteral("courseDetails"), AppColors::white(), m_bar);

    m_scroll = page_scroll::area(nullptr);
    m_scroll->setObjectName(QStringLiteral("courseDetailsScroll"));
    QWidget* body = page_scroll::centredColumn(kContentWidth, m_content);
    ui::setMargins(m_content, 16, 4, 16, 0);
    ui::setSpacing(m_content, 16);
    m_scroll->setWidget(body);
    m_area = new LoadingAndError(m_scroll, nullptr, this);
    column->addWidget(m_area, 1);

    // The course's flags change in place when it goes into the cart, from whichever button.
    connect(&m_cubit, &CourseDetailsCubit::addedToCart, this, [this](const QString& id) {
        // The signal is raised for whichever course was added, so other ids are ignored.
        if (id != m_id)
            return;
        // The cubit has flagged the object it was given. A load finishing meanwhile may have put a
        // new object in m_course, so the flag is set here too before the views refresh.
        m_course->isAddedCart = true;
        updateBar();
        if (m_outline)
            m_outline->refresh();
        if (m_rate)
            m_rate->refresh();
    });

    // Showing the kept course leaves m_loading true, since the fresh load is still to come.
    if (const std::optional<Course> last = m_cubit.lastLoaded(m_id)) {
        showCourse(*last);
    } else {
        updateBar();
        m_area->setFlags(false, true);
    }
    QTimer::singleShot(0, this, [this] { load(this, &m_cubit, m_id); });
}

// Static, with guarded pointers and its own copy of the id, because the coroutine can outlive the
// page. After the wait, members may be reached only through self, once it has been checked.
QCoro::Task<void> CourseDetails::load(QPointer<CourseDetails> self, QPointer<CourseDetailsCubit> cubit,
                                      QString id)
{
    if (!cubit)
        co_return;
    const std::optional<Course> course = co_await cubit->getCourseDetails(std::move(id));
    // The page may have been closed while the server answered.
    if (!self)
        co_return;
    self->m_loading = false;
    if (!course) {
        self->m_failed = true;
        // A failed load also drops a course shown from the cubit's copy: course() becomes empty
        // and the error replaces the page.
        self->m_course = std::make_shared<Course>();
        self->updateBar();
        self->m_area->setFlags(true, false);
        co_return;
    }
    self->showCourse(*course);
}

void CourseDetails::showCourse(const Course& course)
{
    // The same course as already shown (opened again from what was last loaded) keeps its views.
    const bool same = m_outline && *m_course == course;
    if (!same) {
        // A new object instead of an overwrite: an add-to-cart request under way keeps the old
        // course through its own pointer. The views hold the old pointer too, so they must be
        // rebuilt with it.
        m_course = std::make_shared<Course>(course);
        buildContent();
    }
    updateBar();
    m_area->setFlags(false, false);
}

void CourseDetails::buildContent()
{
    // Read before the teardown, so a rebuild after a fresh load can return to the tab the user was
    // on.
    const int tab = m_tabs ? m_tabs->index() : kOutlineTab;
    // takeAt() hands over the item without deleting it or its widget, so both are deleted here.
    // The widgets go before the tab controller, which the tab bar was given.
    while (QLayoutItem* item = m_content->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    delete m_tabs;
    // Both tabs were children of the deleted tab view. Null makes showTab() create them again for
    // the new course.
    m_comments = nullptr;
    m_rate = nullptr;
    m_commentsShownBefore = false;
    QWidget* host = m_content->parentWidget();

    m_cover = new CoverWidget(*m_course, host);
    m_content->addWidget(m_cover);
    m_details = new CourseTitleAndDetails(
        m_course, [this] { m_tabs->animateTo(kCommentsTab); }, host);
    m_content->addWidget(m_details);

    m_tabs = new TabController(3, kOutlineTab, this);
    m_tabBar = new CustomTabBar(
        m_tabs, { QStringLiteral("الدروس"), QStringLiteral("التعليقات"), QStringLiteral("اضافة تقيم") }, 24,
        15, QMargins(0, 0, 0, 0), host);
    m_tabBar->setObjectName(QStringLiteral("courseTabs"));
    m_tabBar->setColors({ .background = AppColors::white(),
                          .selected = AccentColors::purple(),
                          .unselected = AppColors::greyText(),
                          .indicator = AccentColors::purple() });
    m_content->addWidget(m_tabBar);

    m_tabView = new QStackedWidget(host);
    m_tabView->setObjectName(QStringLiteral("courseTabView"));
    m_outline = new CourseContentList(
        m_course, [this] { addToCart(); }, m_tabView);
    m_tabView->addWidget(m_outline);
    // The comments and the rating form are made the first time their tab shows.
    m_tabView->addWidget(new QWidget(m_tabView));
    // The empty pages hold positions 1 and 2, so the tab indexes are valid before the real tabs
    // exist.
    m_tabView->addWidget(new QWidget(m_tabView));
    m_content->addWidget(m_tabView);
    fitTabView();
    connect(m_tabs, &TabController::indexChanged, this, &CourseDetails::showTab);
    // Done after the connection above, so that the index change reaches showTab() and the tab's
    // page gets made.
    if (tab != kOutlineTab)
        m_tabs->animateTo(tab);
}

void CourseDetails::showTab(int index)
{
    if (index == kCommentsTab) {
        if (!m_comments) {
            m_comments = new CourseCommentsTab(m_id);
            // Fetched before the insert, since afterwards this index holds the new tab.
            QWidget* placeholder = m_tabView->widget(kCommentsTab);
            m_tabView->insertWidget(kCommentsTab, m_comments);
            // The insert at 1 moved the placeholder to 2 and the rating page to 3; removing the
            // placeholder brings the rating page back to 2. Removal does not delete a widget,
            // hence the deleteLater().
            m_tabView->removeWidget(placeholder);
            placeholder->deleteLater();
        } else {
            // Coming back to the comments shows them afresh.
            m_comments->reload();
        }
    } else if (index == kRateTab) {
        if (!m_rate) {
            m_rate = new WriteRate(m_course);
            QWidget* placeholder = m_tabView->widget(kRateTab);
            m_tabView->insertWidget(kRateTab, m_rate);
            m_tabView->removeWidget(placeholder);
            placeholder->deleteLater();
        } else {
            // The form is kept between visits and only brought up to date with the course.
            m_rate->refresh();
        }
    }
    m_tabView->setCurrentIndex(index);
}

// Shows the actions that the course's flags and the sign-in allow. Call it after any change to
// m_course, m_loading or m_failed; the back button is left alone.
void CourseDetails::updateBar()
{
    const course_details::BarButtons shown
        = course_details::barButtons(*m_course, !Utiles::userToken.isEmpty());
    // On a first opening there is no outline yet, so the actions stay hidden until the load ends.
    // A course shown from the cubit's copy has one, so they appear while it still loads.
    const bool ready = !m_loading || m_outline;
    m_question->setVisible(ready && !m_failed && shown.question);
    m_share->setVisible(ready && !m_failed && shown.share);
    m_cart->setVisible(ready && !m_failed && shown.addToCart);
    m_students->setVisible(ready && !m_failed && shown.students);
    for (CircleIconButton* button : { m_question, m_share, m_cart, m_students })
        button->setAccessibleDescription(m_course->title.value_or(QString()));
}

void CourseDetails::goBack()
{
    Navigator* nav = Utiles::navigatorKey().currentState();
    if (!nav)
        return;
    // One name on the stack is this page alone, with nothing to return to.
    if (nav->routeNames().size() > 1)
        nav->pop();
    else
        nav->pushNamedAndRemoveAll(Routes::layout);
}

void CourseDetails::addToCart()
{
    if (Utiles::userToken.isEmpty()) {
        showLoginRequiredBottomSheet(this);
        return;
    }
    // The dialog opens from the holder's signal; the page follows the flag it changed.
    m_cubit.addToCart(m_course);
}

void CourseDetails::fitTabView()
{
    // Half the window's height, but no less than 240 units. If those come to 240 pixels, a window
    // 1000 high gives 500 and one 400 high gives 240 instead of 200.
    if (m_tabView)
        m_tabView->setFixedHeight(qMax(ui::dp(240), window()->height() / 2));
}

void CourseDetails::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes can come before any content is built; fitTabView() then does nothing.
    fitTabView();
}
