/*
 * Checks the main layout: which tabs and buttons it offers, which buttons switch a tab and which
 * push a page, and what the top bar shows to guests and signed-in users. A test builds a
 * HomeLayout, clicks its buttons or calls the shared layout cubit, and compares the visible tab
 * with the cubit's and the recorded route. The cubit refers to one layout's tab controller at a
 * time, so layouts stacked on each other have to hand it over. The feature switch and the user
 * token are globals read by the layout, so they are set before it is built.
 */
#include "configration.h"
#include "core/routes/route_names.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/layout/custom_app_bar.h"
#include "presentation/layout/home_layout.h"
#include "presentation/layout/modern_nav_item.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/categories/categories_screen.h"
#include "presentation/screens/categories/cubit/categories_cubit.h"
#include "presentation/screens/courses/courses_screen.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/home/home_page.h"
#include "support/screen_fixture.h"

#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

class TestLayout : public QObject, ScreenFixture
{
    Q_OBJECT

private:
    // Looked up anew on each call, so no test holds on to a cubit across a change of client.
    static HomeLayoutCubit& layoutCubit() { return AppHolders::get<HomeLayoutCubit>(); }

    // Registers this machine and signs the demo student in, as the splash and the sign-in page do.
    bool signIn()
    {
        // Two steps in a fixed order: the device is registered and its id stored, then the login
        // is sent and its token kept. The result is false if either call reports an error or has
        // no response, or if the token comes back empty.
        const ApiResponse device = await(Utiles::dio().postData(QStringLiteral("devices"),
                                                                { { "vendor_id", "layout-test" },
                                                                  { "os", "linux" },
                                                                  { "device_type", "desktop" },
                                                                  { "version", "1" } },
                                                                { .multipart = true }));
        if (device.error || !device.response)
            return false;
        AppConfiguration::setXDevice(QString::fromStdString(device.response->data.value("id", "")));
        const ApiResponse login = await(Utiles::dio().postData(
            QStringLiteral("auth/login"),
            { { "email", "student@darvel.academy" }, { "password", "Darvel@2026" } }, { .multipart = true }));
        if (login.error || !login.response)
            return false;
        // The token sits one level deeper than the device id, under "data" in the reply body; a
        // missing token becomes an empty string and so a failed sign-in.
        Utiles::userToken = QString::fromStdString(login.response->data["data"].value("token", ""));
        return !Utiles::userToken.isEmpty();
    }

    // findChildren follows the order of the child lists, and tabsFollowTheFeatureSwitch compares
    // the names in that order.
    static QList<ModernNavItem*> buttons(HomeLayout& layout) { return layout.findChildren<ModernNavItem*>(); }

    static QString greeting(HomeLayout& layout)
    {
        return layout.findChild<QLabel*>(QStringLiteral("appBarGreeting"))->text();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init() { newClient(); }

    void cleanup()
    {
        // The switch is global and one row turns it off; without this, later tests that open tab 2
        // would find a layout with two tabs.
        Utiles::isEnabled = true;
        closeClient();
    }

    // There are two more buttons than tabs, because categories and profile push pages. Without the
    // cart the my-courses tab moves from index 2 to 1.
    void tabsFollowTheFeatureSwitch_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("myCoursesTab");
        QTest::newRow("switch on") << true
                                   << QStringList { "navHome", "navCategories", "navCart", "navMyCourses",
                                                    "navProfile" }
                                   << 2;
        QTest::newRow("switch off") << false
                                    << QStringList { "navHome", "navCategories", "navMyCourses",
                                                     "navProfile" }
                                    << 1;
    }

    void tabsFollowTheFeatureSwitch()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, names);
        QFETCH(int, myCoursesTab);
        Utiles::isEnabled = enabled;
        HomeLayout layout;
        layout.resize(1000, 800);
        layout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layout));
        QCOMPARE(layout.tabCount(), enabled ? 3 : 2);
        // The cubit must point at this layout's own controller, or the clicks below would switch
        // tabs elsewhere.
        QCOMPARE(layoutCubit().tabController.data(), layout.tabController());

        QStringList shown;
        for (ModernNavItem* b : buttons(layout))
            shown << b->objectName();
        QCOMPARE(shown, names);
        auto* home = layout.findChild<ModernNavItem*>(QStringLiteral("navHome"));
        auto* myCourses = layout.findChild<ModernNavItem*>(QStringLiteral("navMyCourses"));
        QVERIFY(home->isSelected());
        QVERIFY(!myCourses->isSelected());

        QTest::mouseClick(myCourses, Qt::LeftButton);
        // The cubit and the visible stack are compared separately, as either could change without
        // the other.
        QCOMPARE(layoutCubit().currentTab(), myCoursesTab);
        QCOMPARE(layout.tabs()->currentIndex(), myCoursesTab);
        QVERIFY(myCourses->isSelected());
        QVERIFY(!home->isSelected());
        // A guest sees the sign-in prompt in the my-courses tab.
        auto* prompt = layout.tabs()->currentWidget()->findChild<MustLoginWidget*>();
        QVERIFY(prompt);
        QVERIFY(prompt->isVisible());

        if (enabled) {
            QTest::mouseClick(layout.findChild<ModernNavItem*>(QStringLiteral("navCart")), Qt::LeftButton);
            // The cart takes the middle place, between home at 0 and my courses at 2.
            QCOMPARE(layout.tabs()->currentIndex(), 1);
        }
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(layout.tabs()->currentIndex(), 0);
        QVERIFY(home->isSelected());
    }

    // A layout page uncovered again (another layout page over it was closed) takes the tab holder
    // back: its tab buttons switch its own tabs, and its bar shows them.
    void uncoveredLayoutTakesTheTabsBack()
    {
        openWindow(Routes::layout);
        auto* first = qobject_cast<HomeLayout*>(top());
        QVERIFY(first);
        nav()->pushNamed(Routes::layout);
        auto* second = qobject_cast<HomeLayout*>(top());
        QVERIFY(second && second != first);
        // The newest layout takes over the holder while it covers the first one.
        QCOMPARE(layoutCubit().tabController.data(), second->tabController());
        nav()->pop();
        QCOMPARE(top(), static_cast<QWidget*>(first));
        QCOMPARE(layoutCubit().tabController.data(), first->tabController());

        auto* myCourses = first->findChild<ModernNavItem*>(QStringLiteral("navMyCourses"));
        QTest::mouseClick(myCourses, Qt::LeftButton);
        // My courses is the last tab whether the cart is there or not, so the index is derived
        // from the count: 2 of three tabs, 1 of two.
        QCOMPARE(first->tabs()->currentIndex(), first->tabCount() - 1);
        QVERIFY(myCourses->isSelected());
        QVERIFY(!first->findChild<ModernNavItem*>(QStringLiteral("navHome"))->isSelected());
    }

    void pushButtonsKeepTheTab_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("route");
        QTest::newRow("categories") << "navCategories" << Routes::categoriesScreen;
        QTest::newRow("profile") << "navProfile" << Routes::userProfile;
    }

    void pushButtonsKeepTheTab()
    {
        QFETCH(QString, button);
        QFETCH(QString, route);
        // Starts on the my-courses tab and not on 0, so that an unwanted jump back to home would
        // be noticed.
        HomeLayout layout(2);
        layout.resize(1000, 800);
        layout.show();
        QCOMPARE(layout.tabs()->currentIndex(), 2);
        auto* item = layout.findChild<ModernNavItem*>(button);
        QTest::mouseClick(item, Qt::LeftButton);
        // The route is compared directly, without a retry, so the click has to push the page
        // before it returns.
        QCOMPARE(m_env->navigator.lastPushed, route);
        QCOMPARE(layout.tabs()->currentIndex(), 2);
        QCOMPARE(layoutCubit().currentTab(), 2);
        // A button that pushes a page does not become the selected one; the mark stays with the
        // tab underneath.
        QVERIFY(!item->isSelected());
        QVERIFY(layout.findChild<ModernNavItem*>(QStringLiteral("navMyCourses"))->isSelected());
    }

    void homePageStaysAliveAcrossTabs()
    {
        HomeLayout layout;
        layout.resize(1000, 800);
        layout.show();
        HomePage* home = layout.homePage();
        QTRY_VERIFY(AppHolders::get<HomePageCubit>().state().is<LoadedHome>());
        layoutCubit().changeTab(2);
        QCOMPARE(layout.tabs()->currentIndex(), 2);
        layoutCubit().changeTab(0);
        // Comparing pointers shows that the same page object came back and not a new one of the
        // same type.
        QCOMPARE(layout.tabs()->currentWidget(), static_cast<QWidget*>(home));
        int homeCalls = 0;
        for (const auto& r : m_server.requests())
            homeCalls += r.value("path", "") == "home";
        QCOMPARE(homeCalls, 1);
    }

    void guestTopBar()
    {
        HomeLayout layout;
        layout.resize(1000, 800);
        layout.show();
        QCOMPARE(greeting(layout), QStringLiteral("مرحباً بك"));
        QCOMPARE(layout.findChild<QLabel*>(QStringLiteral("appBarSubtitle"))->text(),
                 QStringLiteral("ابحث عن دورتك واستمتع بالتعلم 🔥"));
        QVERIFY(!layout.findChild<QWidget*>(QStringLiteral("appBarNotifications"))->isVisible());
        QVERIFY(!layout.findChild<QWidget*>(QStringLiteral("appBarAvatar"))->isVisible());
        // No user call is made without a token.
        QTest::qWait(50);
        for (const auto& r : m_server.requests())
            QVERIFY(r.value("path", "") != "auth/user-data");
    }

    void signedInTopBar_data()
    {
        QTest::addColumn<bool>("withName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named user") << true << "مرحباً طالب دارفل";
        // Without a name the greeting keeps its trailing space, and the expected text includes it.
        QTest::newRow("user without name") << false << "مرحباً ";
    }

    void signedInTopBar()
    {
        QFETCH(bool, withName);
        QFETCH(QString, expected);
        // Comes before the layout is built, as the user is requested only when a token is present.
        QVERIFY(signIn());
        if (!withName)
            m_server.setFault(
                { { "method", "GET" }, { "path", "auth/user-data" }, { "remove", { "/data/name" } } });
        HomeLayout layout;
        layout.resize(1000, 800);
        layout.show();
        // The user is loaded after the first frame, and the bar follows.
        QTRY_VERIFY(layoutCubit().state().is<HomeLayoutGetUserDataSuccessState>());
        QCOMPARE(greeting(layout), expected);
        auto* bell = layout.findChild<QAbstractButton*>(QStringLiteral("appBarNotifications"));
        QVERIFY(bell->isVisible());
        QVERIFY(layout.findChild<QWidget*>(QStringLiteral("appBarAvatar"))->isVisible());
        // Signed in, the my-courses tab no longer asks to sign in.
        layoutCubit().changeTab(2);
        QVERIFY(!layout.tabs()->currentWidget()->findChild<MustLoginWidget*>());

        QTest::mouseClick(bell, Qt::LeftButton);
        QCOMPARE(m_env->navigator.lastPushed, Routes::notification);
        QTest::mouseClick(layout.findChild<QWidget*>(QStringLiteral("appBarAvatar")), Qt::LeftButton);
        QCOMPARE(m_env->navigator.lastPushed, Routes::userProfile);
    }

    void appBarWidget_data()
    {
        QTest::addColumn<bool>("centre");
        QTest::newRow("title at the end") << false;
        QTest::newRow("centred title") << true;
    }

    void appBarWidget()
    {
        QFETCH(bool, centre);
        // Two routes are put on the stack so that the back button has one to remove and the layout
        // route is left.
        m_env->navigator.setStack({ Routes::layout, Routes::notification });
        AppBarWidget bar(QStringLiteral("الإشعارات"), centre);
        bar.resize(800, bar.sizeHint().height());
        bar.show();
        QCOMPARE(bar.title(), QStringLiteral("الإشعارات"));
        auto* title = bar.findChild<QLabel*>(QStringLiteral("appBarTitle"));
        const int middle = title->geometry().center().x();
        // With a width of 800 the centred title must have its middle less than 200 pixels from
        // 400, and the other must have it below 200, so no position satisfies both rows.
        if (centre)
            QVERIFY(qAbs(middle - bar.width() / 2) < bar.width() / 4);
        else
            QVERIFY(middle < bar.width() / 4); // the far end of a right-to-left bar is the left
        QTest::mouseClick(bar.backButton(), Qt::LeftButton);
        QCOMPARE(m_env->navigator.stack, QStringList { Routes::layout });
    }

    // Pictures of the main screens for a person to look at (right-to-left, Arabic shaping, nothing
    // cut); written only when DARVEL_SHOTS_DIR names a folder.
    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        MyApp app;
        // Keeps a ratio of 8 to 5: a width of 1000 gives 625 and 1600 gives 1000.
        app.resize(width, width * 5 / 8);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        // A picture taken too early would lack images, so this waits up to 20 seconds for the
        // image cache to have nothing pending, then 300 ms more for the widgets to draw them.
        auto settle = [] {
            QTRY_VERIFY_WITH_TIMEOUT(ImageCache::instance().pendingCount() == 0, 20000);
            QTest::qWait(300);
        };
        app.navigator()->pushNamed(Routes::layout);
        QTRY_VERIFY(AppHolders::get<HomePageCubit>().state().is<LoadedHome>());
        settle();
        QVERIFY(app.grab().save(dir + QStringLiteral("/layout-%1.png").arg(width)));

        CoursesScreenArgs all;
        all.mode = QStringLiteral("all");
        app.navigator()->pushNamed(Routes::coursesScreen, all);
        auto* courses = qobject_cast<CoursesScreen*>(app.navigator()->topPage());
        QVERIFY(courses);
        QTRY_VERIFY(!courses->cubit()->courseController->items().empty());
        // The pending count is also zero before the new cards have asked for their images, so they
        // get a moment to do so before settle looks at it.
        QTest::qWait(200);
        settle();
        QVERIFY(app.grab().save(dir + QStringLiteral("/courses-%1.png").arg(width)));

        app.navigator()->pushNamed(Routes::categoriesScreen);
        auto* categories = qobject_cast<CategoriesScreen*>(app.navigator()->topPage());
        QVERIFY(categories);
        // The page is on top as soon as it is pushed, but its content depends on a reply, so the
        // picture waits for the success state.
        QTRY_VERIFY(categories->cubit()->state().is<GetCategoriesSuccessState>());
        settle();
        QVERIFY(app.grab().save(dir + QStringLiteral("/categories-%1.png").arg(width)));
    }
};

// The generated code included after this line needs the complete class, so both stay at the end.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
