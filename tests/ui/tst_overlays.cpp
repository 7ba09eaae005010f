/*
 * Checks the overlays that lie above the pages: short messages held by a toast host, and the
 * confirmation dialog and loading overlay, which are routes of the navigator. Each test gets a new
 * window, navigator and manual clock, attached to the global navigator key and the toast host,
 * with "/layout" as the bottom route. Tests compare the route list before and after an action to
 * see what was opened or closed. Message lifetimes are stepped by advancing the clock, and
 * deferred deletions are flushed by hand before checking that a widget is gone.
 */
#include "core/routes/route_generator.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/locator.h"
#include "core/utils/scale.h"
#include "core/utils/utiles.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/lottie_view.h"
#include "presentation/componants/my_loading.h"
#include "presentation/componants/over_lays.h"
#include "presentation/componants/snack_desgin.h"
#include "presentation/componants/toast_host.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

// Makes the enum known to the meta-type system, through which addColumn() and QFETCH pass the
// values of a data row.
Q_DECLARE_METATYPE(SnakState)

// Snack messages, the confirmation dialog and the loading overlay in a window with a real
// navigator; time moves only on a manual clock.
class TestOverlays : public QObject
{
    Q_OBJECT

private:
    // Shared with the installed Clock, so the tests keep a handle with which to advance it.
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: adding it to the window's layout makes it a child of the window, which
    // deletes it.
    WidgetNavigator* m_nav = nullptr;

    // Builds a new list on each call from the toasts the host currently counts, so a message that
    // is fading out is no longer in it although its widget still exists.
    QList<SnackDesgin*> snacks() const
    {
        QList<SnackDesgin*> out;
        for (QWidget* w : ToastHost::instance()->toasts())
            if (auto* s = qobject_cast<SnackDesgin*>(w))
                out << s;
        return out;
    }
    // deleteLater() only takes effect when its event is delivered, and advancing the manual clock
    // does not run an event loop. This delivers those events and no others.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A failed QVERIFY here returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void shoot(const QString& name)
    {
        QDir().mkpath(QStringLiteral("/tmp/shots-d"));
        QVERIFY(m_window->grab().save(QStringLiteral("/tmp/shots-d/") + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
        setupLocator();
        // Replaces the real screens with blank white pages, so any route name can be pushed and
        // the tests depend on navigation alone. The background must be filled automatically, or
        // the palette colour would not be painted.
        WidgetNavigator::setPageBuilder([](const Route&, QWidget* parent) {
            auto* page = new QWidget(parent);
            page->setAutoFillBackground(true);
            page->setPalette(QPalette(Qt::white));
            return page;
        });
    }

    void init()
    {
        // Goes in before the window, navigator and toast host are made, so that none of them
        // starts out on another clock.
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
        m_window = std::make_unique<QWidget>();
        m_window->setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_nav = new WidgetNavigator;
        layout->addWidget(m_nav);
        // Paired with detach() in cleanup(); the overlays called below are given no navigator and
        // find this one.
        Utiles::navigatorKey().attach(m_nav, nullptr);
        OverLays::installToastHost(m_window.get());
        // A window 1000 wide lays out 1400 wide (DESKTOP) and scales down.
        ui::Scale::update(1000, 800);
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_nav->pushNamed(QStringLiteral("/layout"));
        // The flag is static and outlives a test, so it is cleared here and again in cleanup().
        MyLoading::isShowing = false;
    }

    void cleanup()
    {
        // Detached while the navigator is still alive; resetting the window deletes it, and the
        // global key would otherwise keep a dangling pointer.
        Utiles::navigatorKey().detach(m_nav);
        m_window.reset();
        m_nav = nullptr;
        MyLoading::isShowing = false;
        Clock::install(nullptr);
        ui::Scale::update(1400, 900);
        flushDeletes();
    }

    void snackShowsAndLeaves_data()
    {
        QTest::addColumn<SnakState>("state");
        QTest::addColumn<QString>("animation");
        // The row name doubles as the data tag, which ends up in the screenshot's file name.
        QTest::newRow("success") << SnakState::success << QStringLiteral(":/assets/json/success.json");
        QTest::newRow("failed") << SnakState::failed << QStringLiteral(":/assets/json/error.json");
    }

    void snackShowsAndLeaves()
    {
        QFETCH(SnakState, state);
        QFETCH(QString, animation);
        const QString message = QStringLiteral("تم نسخ الكود بنجاح");
        OverLays::snack(state, message);
        QCOMPARE(snacks().size(), 1);
        SnackDesgin* snack = snacks().first();
        QCOMPARE(snack->state(), state);
        QCOMPARE(snack->message(), message);
        QCOMPARE(snack->animation()->source(), animation);
        QVERIFY(snack->animation()->isValid());
        // With 1400 layout units on 1000 pixels the factor is about 0.714, so 150 units come to
        // about 107 pixels.
        QCOMPARE(snack->animation()->size(), QSize(ui::dp(150), ui::dp(150)));
        auto* text = snack->findChild<CustomText*>(QStringLiteral("snackMessage"));
        QVERIFY(text);
        QCOMPARE(text->kind(), TextStyleEnum::title);
        QVERIFY(snack->isVisible());

        // 80 % of the layout width, centred, its middle below the window's centre line.
        QCOMPARE(snack->width(), ui::dp(0.8 * 1400));
        const QRect g = snack->geometry();
        // One pixel is allowed because QRect::center() rounds down: a toast 800 wide starting at
        // 100 has its centre at 499, while half of 1000 is 500.
        QVERIFY(qAbs(g.center().x() - m_window->width() / 2) <= 1);
        QVERIFY(g.top() > m_window->height() / 2 - g.height() / 2);
        // The toast and a gap of 200 units above it are centred as one block. With the gap at 143
        // pixels and a toast 107 high, the block starts at (800 - 250) / 2 = 275 and the toast at
        // 418.
        QCOMPARE(g.top(), (m_window->height() - (ui::dp(200) + g.height())) / 2 + ui::dp(200));
        // Clicks go through to the page beneath.
        QVERIFY(ToastHost::instance()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // It fades in (256 ms of real animation) before the picture is taken.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(snack->graphicsEffect());
        QVERIFY(effect);
        // Polling spends real time only. The manual clock stands still meanwhile, so the message's
        // two seconds have not begun to run.
        QTRY_COMPARE(effect->opacity(), 1.0);
        shoot(QStringLiteral("snack-") + QString::fromLatin1(QTest::currentDataTag()));

        // Tests the exact limit: at 1999 ms the message is still listed, and one more millisecond,
        // 2000 in all, takes it off the list.
        m_clock->advance(1999);
        flushDeletes();
        QCOMPARE(snacks().size(), 1);
        m_clock->advance(1);
        flushDeletes();
        QCOMPARE(snacks().size(), 0); // fading out
        QPointer<SnackDesgin> guard(snack);
        QVERIFY(guard);
        // Leaving the list and being deleted are two steps. After the fade time and a flush the
        // widget is destroyed, and the QPointer turns null by itself.
        m_clock->advance(ToastHost::fadeMs);
        flushDeletes();
        QVERIFY(!guard);
    }

    void severalSnacksAtOnce()
    {
        OverLays::snack(SnakState::success, QStringLiteral("أول"));
        // The first message starts at 0 and the second at 1000, so they end at 2000 and 3000.
        m_clock->advance(1000);
        OverLays::snack(SnakState::failed, QStringLiteral("ثاني"));
        QCOMPARE(snacks().size(), 2);
        // Now at 2000 plus the fade time: the first has gone and the second has not, which holds
        // as long as fadeMs is under 1000.
        m_clock->advance(1000 + ToastHost::fadeMs);
        flushDeletes();
        QCOMPARE(snacks().size(), 1);
        QCOMPARE(snacks().first()->message(), QStringLiteral("ثاني"));
        m_clock->advance(1000 + ToastHost::fadeMs);
        flushDeletes();
        QCOMPARE(snacks().size(), 0);
    }

    void toastHostStaysOnTop()
    {
        // A widget given to the window after the host was installed still lies under the toasts.
        auto* late = new QWidget(m_window.get());
        late->setGeometry(m_window->rect());
        late->show();
        // Child order is stacking order, so raising the widget puts it last, above the toast host,
        // until the events processed below have restored the order.
        late->raise();
        QCOMPARE(m_window->children().last(), static_cast<QObject*>(late));
        QCoreApplication::processEvents();
        QCOMPARE(m_window->children().last(), static_cast<QObject*>(ToastHost::instance()));
        QCOMPARE(ToastHost::instance()->geometry(), m_window->rect());
    }

    void loadingOverlayIsShared()
    {
        const QStringList before = m_nav->routeNames();
        MyLoading::show();
        // Two overlapping requests share one overlay: the second call adds no route.
        MyLoading::show();
        QVERIFY(MyLoading::isShowing);
        QCOMPARE(m_nav->routeNames(), before + QStringList { Dialogs::loading });
        auto* animation = m_nav->topContent()->findChild<LottieView*>(QStringLiteral("loadingAnimation"));
        QVERIFY(animation);
        QCOMPARE(animation->source(), QStringLiteral(":/assets/json/loading.json"));
        QCOMPARE(animation->width(), ui::dp(150));
        QVERIFY(animation->isValid());
        shoot(QStringLiteral("loading-overlay"));

        // The calls are not counted: a single dismis closes the overlay even after two shows.
        MyLoading::dismis();
        QVERIFY(!MyLoading::isShowing);
        QCOMPARE(m_nav->routeNames(), before);
        // A second dismis (the other request finishing) changes nothing.
        MyLoading::dismis();
        QCOMPARE(m_nav->routeNames(), before);
    }

    void dismisWithoutShowLeavesNavigation()
    {
        // Puts an ordinary page on top, which would be lost if dismis popped the top route without
        // checking that the overlay is up.
        m_nav->pushNamed(QStringLiteral("/authScreen"));
        const QStringList before = m_nav->routeNames();
        MyLoading::dismis();
        QCOMPARE(m_nav->routeNames(), before);
        QVERIFY(!MyLoading::isShowing);
    }

    void overlayRefusesBackAndBarrier()
    {
        MyLoading::show();
        const QStringList shown = m_nav->routeNames();
        // Escape, maybePop() and a barrier click are the three ways a user could close a route,
        // and each must leave the list as it was. Only dismis() removes the overlay.
        QTest::keyClick(m_nav, Qt::Key_Escape);
        QCOMPARE(m_nav->routeNames(), shown);
        m_nav->maybePop();
        QCOMPARE(m_nav->routeNames(), shown);
        // A click on the barrier, away from the animation.
        QWidget* barrier = m_nav->topContent()->parentWidget();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_nav->routeNames(), shown);
        QVERIFY(MyLoading::isShowing);
        MyLoading::dismis();
        QCOMPARE(m_nav->topRoute(), QStringLiteral("/layout"));
    }

    // A page pushed while the overlay is up (a link handed over by a second start) stays when the
    // call ends: the overlay closes its own route only, and nothing is left refusing input.
    void overlayClosesOnlyItsOwnRoute()
    {
        MyLoading::show();
        // Taken before the push, because topContent() belongs to the new page afterwards.
        QWidget* barrier = m_nav->topContent()->parentWidget();
        QPointer<QWidget> guard(barrier);
        m_nav->pushNamed(QStringLiteral("/courseDetails"));
        // The list is "/layout", loading, "/courseDetails" at this point, and the route in the
        // middle is taken out without touching the top one.
        MyLoading::dismis();
        QVERIFY(!MyLoading::isShowing);
        // The outer parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        QCOMPARE(m_nav->routeNames(),
                 (QStringList { QStringLiteral("/layout"), QStringLiteral("/courseDetails") }));
        QCOMPARE(m_nav->topRoute(), QStringLiteral("/courseDetails"));
        flushDeletes();
        // The barrier itself has to be destroyed, not just its route name removed, or it could go
        // on catching input.
        QVERIFY(!guard);
        // The page on top takes the back key again.
        QTest::keyClick(m_nav, Qt::Key_Escape);
        QCOMPARE(m_nav->routeNames(), QStringList { QStringLiteral("/layout") });
    }

    // The navigation reset to the sign-in page while the overlay is up removes its route: the flag
    // follows, the ending call closes nothing, and the next call shows a new overlay.
    void overlayRemovedByAResetShowsAgain()
    {
        MyLoading::show();
        // Removes "/layout" and the overlay together, without dismis() being called.
        m_nav->pushNamedAndRemoveAll(QStringLiteral("/authScreen"));
        QVERIFY(!MyLoading::isShowing);
        MyLoading::dismis();
        QCOMPARE(m_nav->routeNames(), QStringList { QStringLiteral("/authScreen") });
        MyLoading::show();
        QVERIFY(MyLoading::isShowing);
        QCOMPARE(m_nav->routeNames(), (QStringList { QStringLiteral("/authScreen"), Dialogs::loading }));
        MyLoading::dismis();
        QCOMPARE(m_nav->routeNames(), QStringList { QStringLiteral("/authScreen") });
    }

    void yesOrNoDialog_data()
    {
        QTest::addColumn<QString>("press");
        // The value is the object name of the button to press, which the test looks up in the
        // dialog.
        QTest::newRow("yes") << QStringLiteral("yesButton");
        QTest::newRow("no") << QStringLiteral("noButton");
    }

    void yesOrNoDialog()
    {
        QFETCH(QString, press);
        int yes = 0, no = 0;
        QWidget* page = m_nav->topPage();
        // Each callback is followed by its own label, yes before no, and the message comes last.
        // The counters are captured by reference, so the dialog must not call back after this
        // function has returned.
        OverLays::yesOrNoDialog(
            page, [&] { ++yes; }, QStringLiteral("حذف"), [&] { ++no; }, QStringLiteral("إلغاء"),
            QStringLiteral("حذف الجهاز"));
        QCOMPARE(m_nav->topRoute(), Dialogs::yesOrNoDialog);
        QWidget* dialog = m_nav->topContent();
        QCOMPARE(dialog->objectName(), Dialogs::yesOrNoDialog);
        auto* message = dialog->findChild<CustomText*>(QStringLiteral("dialogMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("حذف الجهاز"));
        QCOMPARE(message->kind(), TextStyleEnum::title);
        QCOMPARE(message->textColor(), QColor(Qt::black));
        auto* yesButton = dialog->findChild<QAbstractButton*>(QStringLiteral("yesButton"));
        auto* noButton = dialog->findChild<QAbstractButton*>(QStringLiteral("noButton"));
        QVERIFY(yesButton && noButton);
        // The label is a text widget inside the button, so the button's own text() is not what is
        // compared.
        QCOMPARE(yesButton->findChild<CustomText*>()->text(), QStringLiteral("حذف"));
        QCOMPARE(noButton->findChild<CustomText*>()->text(), QStringLiteral("إلغاء"));
        // The yes card comes first in reading order: on the right in a right-to-left window.
        QVERIFY(yesButton->geometry().center().x() > noButton->geometry().center().x());
        QVERIFY(dialog->findChild<QWidget*>(QStringLiteral("dialogIcon")));
        // Both rows show the same dialog, so one picture is enough.
        if (press == u"yesButton")
            shoot(QStringLiteral("yes-or-no-dialog"));

        QTest::mouseClick(dialog->findChild<QAbstractButton*>(press), Qt::LeftButton);
        // Exactly one callback runs, once: pressing yes gives 1 and 0, pressing no gives 0 and 1.
        QCOMPARE(yes, press == u"yesButton" ? 1 : 0);
        QCOMPARE(no, press == u"noButton" ? 1 : 0);
        // The dialog leaves closing to its caller.
        QCOMPARE(m_nav->topRoute(), Dialogs::yesOrNoDialog);
    }

    void yesOrNoDialogClosesOnBarrier()
    {
        // One counter serves both callbacks, since closing by the barrier must run neither.
        int calls = 0;
        OverLays::yesOrNoDialog(
            m_nav->topPage(), [&] { ++calls; }, QStringLiteral("نعم"), [&] { ++calls; }, QStringLiteral("لا"),
            QStringLiteral("حذف حسابي"));
        QCOMPARE(m_nav->topRoute(), Dialogs::yesOrNoDialog);
        QWidget* barrier = m_nav->topContent()->parentWidget();
        // Unlike the loading overlay, this dialog accepts a click outside its content and closes.
        // The point (5, 5) is in the barrier's corner, away from the dialog.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_nav->topRoute(), QStringLiteral("/layout"));
        QCOMPARE(calls, 0);
    }
};

// Generates main() with an application object. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
