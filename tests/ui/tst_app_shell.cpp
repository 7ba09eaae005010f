/*
 * Runs the application window under Qt Test and checks its title, direction and font, the shared
 * navigator key, the route stack with its modal layers, and the scaling of design sizes.
 * Resources, cache, locator and theme are set up once, before the first window. The window tests
 * then build a MyApp of their own on the stack, so the routes left by one test end with its
 * window. The scaling test needs no MyApp and works on a bare AppResponsiveWrapper.
 */
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "presentation/app/app_responsive_wrapper.h"
#include "presentation/app/my_app.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/layout/app_bar_widget.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestAppShell : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed, so what the cache stores there
    // does not outlive the run.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(assets);
        QVERIFY(CacheHelper::init(m_dir.path()));
        setupLocator();
        MyApp::applyTheme();
    }

    void windowIsArabicRightToLeft()
    {
        MyApp app;
        QCOMPARE(app.windowTitle(), QStringLiteral("Darvel Academy"));
        QCOMPARE(app.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        // QFontInfo reports the font really in use, not the one asked for, so this fails when
        // Tajawal could not be loaded and Qt fell back to another family.
        QVERIFY(QFontInfo(QApplication::font()).family().contains(QStringLiteral("Tajawal")));
        QCOMPARE(Utiles::navigatorKey().currentState(), static_cast<Navigator*>(app.navigator()));
    }

    void navigatorKeyIsReleasedWithTheWindow()
    {
        {
            // The inner braces destroy the window before the checks that follow, so they see the
            // key after the destructor has run.
            MyApp app;
            QVERIFY(Utiles::navigatorKey().currentState());
        }
        QVERIFY(!Utiles::navigatorKey().currentState());
        QVERIFY(!Utiles::navigatorKey().feedback());
    }

    void unknownRouteShowsItsPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withMouse"); // leaves by the bar's back arrow, or by the back key
        QTest::newRow("not in the table") << "/nowhere" << true;
        QTest::newRow("differs in case") << "/Layout" << false;
        QTest::newRow("reserved video page") << "/videoPlayer" << true;
    }

    void unknownRouteShowsItsPage()
    {
        QFETCH(QString, name);
        QFETCH(bool, withMouse);
        MyApp app;
        app.resize(1000, 700);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        app.start(Routes::layout);
        // The layout lies beneath the unknown page so that going back has somewhere to land; the
        // last route of a stack stays open when popped.
        app.navigator()->pushNamed(name);
        QCOMPARE(app.navigator()->topRoute(), name);
        QWidget* page = app.navigator()->topPage();
        QVERIFY(page);
        auto* body = page->findChild<QLabel*>(QStringLiteral("unknownRouteBody"));
        QVERIFY(body);
        QCOMPARE(body->text(), QStringLiteral("مسار غير موجود"));
        QVERIFY(body->isVisible());
        // The shared bar of secondary pages, with its title and back arrow.
        auto* bar = page->findChild<AppBarWidget*>();
        QVERIFY(bar);
        QCOMPARE(bar->title(), QStringLiteral("مسار غير موجود"));
        QVERIFY(bar->isVisible());
        QVERIFY(bar->backButton()->isVisible());
        // The arrow sits at the start of the bar: on the right in a right-to-left window.
        QVERIFY(bar->backButton()->mapTo(page, QPoint()).x() > page->width() / 2);
        // One picture is enough, so only the first row takes it, and it has to be taken before the
        // step below leaves the page.
        if (const QString shots = qEnvironmentVariable("DARVEL_SHOTS_DIR");
            !shots.isEmpty() && name == u"/nowhere") {
            QVERIFY(QDir().mkpath(shots));
            QVERIFY(app.grab().save(shots + QStringLiteral("/unknown-route.png")));
        }
        if (withMouse)
            QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        else
            QTest::keyClick(app.navigator(), Qt::Key_Escape);
        QCOMPARE(app.navigator()->routeNames(), QStringList { Routes::layout });
    }

    void stackOperations()
    {
        MyApp app;
        app.resize(800, 600);
        app.show();
        WidgetNavigator* nav = app.navigator();
        app.start(QStringLiteral("splash"));
        nav->pushReplacementNamed(Routes::layout);
        QCOMPARE(nav->routeNames(), QStringList { Routes::layout });
        nav->pushNamed(Routes::mentors);
        nav->pushNamed(Routes::contactUs);
        QCOMPARE(nav->routeNames(), (QStringList { Routes::layout, Routes::mentors, Routes::contactUs }));
        nav->pop();
        QCOMPARE(nav->topRoute(), Routes::mentors);
        nav->pushNamedAndRemoveAll(Routes::authScreen);
        QCOMPARE(nav->routeNames(), QStringList { Routes::authScreen });
        // The last route is never closed.
        nav->pop();
        QCOMPARE(nav->routeNames(), QStringList { Routes::authScreen });
    }

    void modalRoutes()
    {
        MyApp app;
        app.resize(800, 600);
        app.show();
        WidgetNavigator* nav = app.navigator();
        app.start(Routes::layout);

        auto* dialog = new QLabel(QStringLiteral("حوار"));
        // The label is created without a parent. Pushing it places it inside the barrier, which is
        // how the test reaches the barrier through parentWidget() below.
        nav->pushModal(QStringLiteral("dialog"), dialog, WidgetNavigator::Kind::dialog, {});
        QCOMPARE(nav->topRoute(), QStringLiteral("dialog"));
        // The page beneath stays visible under the barrier.
        QVERIFY(nav->topPage()->isVisible());
        // A press outside the content closes a dismissible dialog.
        QWidget* barrier = dialog->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->routeNames(), QStringList { Routes::layout });

        // With both options set, neither a press on the barrier nor the Escape key may close the
        // overlay. Only the pop() made by code does.
        WidgetNavigator::ModalOptions blocking;
        blocking.barrierDismissible = false;
        blocking.refusesBack = true;
        auto* overlay = new QLabel(QStringLiteral("..."));
        nav->pushModal(Dialogs::loading, overlay, WidgetNavigator::Kind::overlay, blocking);
        QTest::mouseClick(overlay->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::keyClick(nav, Qt::Key_Escape);
        QCOMPARE(nav->topRoute(), Dialogs::loading);
        nav->pop();
        QCOMPARE(nav->routeNames(), QStringList { Routes::layout });
    }

    void designSizesFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected"); // a 140-unit wide box
        // The design width is multiplied by window width over layout width: 140 * 400 / 480 gives
        // 117, 140 * 1000 / 1400 gives 100 and 140 * 2560 / 1900 gives 189. The divisors are
        // doubles, so nothing is cut off before qRound.
        QTest::newRow("400 -> layout 480") << 400 << qRound(140 * 400 / 480.0);
        QTest::newRow("1000 -> layout 1400") << 1000 << qRound(140 * 1000 / 1400.0);
        QTest::newRow("2560 -> layout 1900") << 2560 << qRound(140 * 2560 / 1900.0);
    }

    void designSizesFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, expected);
        auto* content = new QWidget;
        auto* box = new QWidget(content);
        ui::setFixedWidth(box, 140);
        AppResponsiveWrapper wrapper(content);
        wrapper.resize(width, 600);
        wrapper.show();
        // Polled while events are processed, because the new width need not be in place as soon as
        // show() returns.
        QTRY_COMPARE(box->width(), expected);
        QCOMPARE(ui::Scale::layoutWidth(), ui::layoutWidthFor(width));
    }
};

QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
