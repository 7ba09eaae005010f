/*
 * Assembles the main page from the top bar, a stack of tab pages and the bottom bar. A tap in the
 * bottom bar goes to the cubit, which moves this page's tab controller; the controller's
 * indexChanged signal then switches the stack and builds or refreshes the cart. The my-courses
 * page is swapped between the course list and a sign-in prompt as the token appears or goes.
 * Because the controller lives in a shared cubit, each layout claims it when built and again when
 * shown.
 */
#include "presentation/layout/home_layout.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/layout/custom_app_bar.h"
#include "presentation/layout/custom_bottom_nav_bar.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/cart/my_cart_screen.h"
#include "presentation/screens/home/home_page.h"
#include "presentation/screens/my_courses/my_courses.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

HomeLayout::HomeLayout(int initialIndex, QWidget* parent)
    : QWidget(parent), m_cubit(HomeLayoutCubit::get(parent))
{
    setObjectName(QStringLiteral("homeLayout"));
    setAutoFillBackground(true);

    const int count = Utiles::isEnabled ? 3 : 2;
    // Brings the requested index into range: with two tabs, a request for 2 becomes 1 and a
    // request for -1 becomes 0.
    m_tabController = new TabController(count, qBound(0, initialIndex, count - 1), this);
    // Must come before the bottom bar is built, as that bar reads the current tab from the cubit
    // in its constructor.
    m_cubit.setTabController(m_tabController);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(m_cubit, this));

    m_tabs = new QStackedWidget(this);
    m_tabs->setObjectName(QStringLiteral("layoutTabs"));
    m_homePage = new HomePage(m_tabs);
    m_tabs->addWidget(m_homePage);
    // The pages are added in the order of the tab indexes: home 0, then the cart 1 and my courses
    // 2, or my courses 1 without the cart.
    if (count == 3) {
        // The cart is loaded when its tab is first opened, and again each time it is opened.
        m_cartTab = new QWidget(m_tabs);
        m_cartTab->setObjectName(QStringLiteral("cartTab"));
        auto* cartColumn = new QVBoxLayout(m_cartTab);
        cartColumn->setContentsMargins(0, 0, 0, 0);
        m_tabs->addWidget(m_cartTab);
    }
    m_myCoursesTab = new QWidget(m_tabs);
    m_myCoursesTab->setObjectName(QStringLiteral("myCoursesTab"));
    m_myCoursesLayout = new QVBoxLayout(m_myCoursesTab);
    ui::setMargins(m_myCoursesLayout, 16);
    m_tabs->addWidget(m_myCoursesTab);
    // The signal is connected further down, so the starting index has to be applied by hand.
    m_tabs->setCurrentIndex(m_tabController->index());
    column->addWidget(m_tabs, 1);
    m_bottomBar = new CustomBottomNavBar(m_cubit, this);
    column->addWidget(m_bottomBar);

    // showCartTab checks which page is current, so it must run after the stack has switched.
    connect(m_tabController, &TabController::indexChanged, this, [this](int index) {
        rebuildMyCoursesTab();
        m_tabs->setCurrentIndex(index);
        showCartTab();
    });
    connect(&m_cubit, &CubitBase::changed, this, &HomeLayout::rebuildMyCoursesTab);
    rebuildMyCoursesTab();
    // Covers a layout that opens directly on the cart tab, for which no index change is signalled
    // here.
    showCartTab();

    // Ctrl+F searches the catalogue: the course list opens with its search box.
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        // The shortcut acts for the whole window, so it is ignored while this page is hidden or
        // another route is on top.
        if (!isVisible())
            return;
        if (Navigator* nav = Utiles::navigatorKey().currentState();
            nav && nav->topRoute() == Routes::layout) {
            CoursesScreenArgs args;
            args.search = true;
            nav->pushNamed(Routes::coursesScreen, args);
        }
    });

    // The user is loaded once the page has been shown for the first time.
    QTimer::singleShot(0, this, [this] { m_cubit.getUserData(); });
}

void HomeLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab holder follows the layout on screen: a layout uncovered again takes its controller
    // back from any other layout page that held it meanwhile.
    if (m_cubit.tabController != m_tabController) {
        m_cubit.setTabController(m_tabController);
        // setTabController emits no state, so the bar has to be told to read the index of the
        // controller now in place.
        m_bottomBar->rebuild();
    }
}

void HomeLayout::showCartTab()
{
    // Does nothing without a cart tab or while another page is current, so the cart is not
    // refreshed in the background.
    if (!m_cartTab || m_tabs->currentWidget() != m_cartTab)
        return;
    if (!m_cart) {
        m_cart = new MyCartScreen(false, m_cartTab);
        m_cartTab->layout()->addWidget(m_cart);
    } else {
        CartCubit::get(this).refreshCart();
    }
}

int HomeLayout::tabCount() const
{
    return m_tabs->count();
}

void HomeLayout::rebuildMyCoursesTab()
{
    const bool signedIn = !Utiles::userToken.isEmpty();
    // The cubit also changes on tab switches and user loads; while the sign-in is the same, the
    // existing content and its state are kept.
    if (m_myCoursesBuilt && signedIn == m_myCoursesSignedIn)
        return;
    m_myCoursesBuilt = true;
    m_myCoursesSignedIn = signedIn;
    // Removes both the old widget and the stretches around a prompt. The widgets are deleted
    // later, since this may run during a signal from inside the old content.
    while (QLayoutItem* item = m_myCoursesLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (signedIn) {
        auto* courses = new MyCourses(m_myCoursesTab);
        m_myCoursesLayout->addWidget(courses, 1);
        m_myCoursesContent = courses;
    } else {
        auto* prompt = new MustLoginWidget(m_myCoursesTab);
        // Equal stretches centre the prompt vertically, whereas the course list takes the full
        // height.
        m_myCoursesLayout->addStretch(1);
        m_myCoursesLayout->addWidget(prompt, 0, Qt::AlignCenter);
        m_myCoursesLayout->addStretch(1);
        m_myCoursesContent = prompt;
    }
}
