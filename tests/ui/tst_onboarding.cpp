/*
 * Drives the introduction pages through a real application window and reads the result from the
 * page index, the button label, the route list and the stored flag. A fresh environment and app
 * are built before each test and torn down after it, so nothing stored by one test reaches the
 * next. Swipes are made of hand-built mouse events, while button presses go through QTest. The
 * index and label are compared straight after the input, but the scroll position and the stored
 * flag are polled.
 */
#include "core/routes/route_names.h"
#include "core/utils/localization.h"
#include "data/sources/local/cache_helper.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/onboarding/on_boarding_model.h"
#include "presentation/screens/onboarding/on_boarding_page_view.h"
#include "presentation/screens/onboarding/on_boarding_screen.h"
#include "support/client_env.h"

#include <QMouseEvent>
#include <QTest>

// The introduction pages in the real window: swiping, the next button and skipping.
class TestOnBoarding : public QObject
{
    Q_OBJECT

private:
    // Declared before the app, so that member destruction, which runs in reverse order, also drops
    // the app first, as cleanup() does explicitly.
    std::unique_ptr<ClientEnv> m_env;
    std::unique_ptr<MyApp> m_app;

    WidgetNavigator* nav() const { return m_app->navigator(); }
    // Null as soon as another kind of page is on top, so the tests go through nav() alone once the
    // sign-in page has opened.
    OnBoardingScreen* screen() const { return qobject_cast<OnBoardingScreen*>(nav()->topPage()); }

    // A horizontal mouse drag across the page view, from and to fractions of its width.
    void drag(double from, double to)
    {
        // On a view 1000 wide, drag(0.8, 0.2) presses at x 800, moves through 500 to 200 and
        // releases there, all at half the height.
        OnBoardingPageView* view = screen()->pageView();
        const int y = view->height() / 2;
        const QPointF a(view->width() * from, y);
        const QPointF b(view->width() * to, y);
        const QPointF mid = (a + b) / 2;
        QMouseEvent press(QEvent::MouseButtonPress, a, view->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton,
                          {});
        // sendEvent delivers before it returns, which lets the callers compare the index right
        // after drag() and lets the events live on the stack.
        QApplication::sendEvent(view, &press);
        for (const QPointF& p : { mid, b }) {
            // A move names no changed button but keeps the left one in the held set; the release
            // below is the reverse, left changed and none held.
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(view, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, b, view->mapToGlobal(b), Qt::LeftButton, Qt::NoButton,
                            {});
        QApplication::sendEvent(view, &release);
    }

    QString buttonLabel() const { return screen()->nextButton()->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the compiled-in assets explicitly, since resources linked from a static
        // library are not registered by themselves.
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
    }

    void init()
    {
        m_env = std::make_unique<ClientEnv>();
        // Nothing here talks to a server.
        m_env->setUp(QStringLiteral("http://127.0.0.1:9/api/v1/"));
        Localization::init();
        m_app = std::make_unique<MyApp>();
        m_app->resize(1000, 800);
        m_app->show();
        m_app->start(Routes::onboarding);
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        // Guards the tests, which use screen() unchecked: when init() fails, QTest does not run
        // the test function.
        QVERIFY(screen());
    }

    void cleanup()
    {
        m_app.reset();
        // Runs the pending deleteLater() calls now, while the environment still exists, because no
        // event loop is sure to run between here and the reset below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_env.reset();
    }

    void showsThreePages()
    {
        QCOMPARE(int(OnBoardingModel::boarding().size()), 3);
        QCOMPARE(screen()->pageView()->count(), 3);
        QCOMPARE(screen()->currentIndex(), 0);
        QVERIFY(!screen()->isLast());
        QCOMPARE(buttonLabel(), QStringLiteral("التالي"));
        // The search covers the whole screen and not just the visible page, so three hits mean
        // that all pages are built up front.
        const auto titles = screen()->findChildren<CustomText*>(QStringLiteral("onBoardingTitle"));
        QCOMPARE(titles.size(), 3);
        QCOMPARE(titles[0]->text(), QStringLiteral("تعلم الان"));
        QCOMPARE(OnBoardingModel::boarding()[2].image, QStringLiteral(":/assets/images/onboarding3.png"));
        // Half the window's height.
        QCOMPARE(screen()->pageView()->height(), m_app->height() / 2);
    }

    void swipingToTheLastPageAndBack()
    {
        // Against the right-to-left reading direction the next page lies to the right, so it is
        // pulled in by dragging to the left.
        drag(0.8, 0.2);
        // The index changes with the release itself; only the scroll position takes time to
        // follow, hence the polling further down.
        QCOMPARE(screen()->currentIndex(), 1);
        QCOMPARE(buttonLabel(), QStringLiteral("التالي"));
        drag(0.8, 0.2);
        QCOMPARE(screen()->currentIndex(), 2);
        QVERIFY(screen()->isLast());
        QCOMPARE(buttonLabel(), QStringLiteral("ابدأ الأن"));
        // Past the last page it only bounces.
        drag(0.8, 0.2);
        QCOMPARE(screen()->currentIndex(), 2);
        QTRY_COMPARE(screen()->pageView()->position(), 2.0);

        // The opposite direction, left to right, goes back one page, from 2 to 1.
        drag(0.2, 0.8);
        QCOMPARE(screen()->currentIndex(), 1);
        QVERIFY(!screen()->isLast());
        QCOMPARE(buttonLabel(), QStringLiteral("التالي"));
        QTRY_COMPARE(screen()->pageView()->position(), 1.0);
        // The page shown is the one the marks and the index say.
        QCOMPARE(screen()->pageView()->page(1)->x(), 0);
    }

    void nextButtonWalksThenStarts()
    {
        QTest::mouseClick(screen()->nextButton(), Qt::LeftButton);
        QCOMPARE(screen()->currentIndex(), 1);
        // The second click lands while the first page change is still moving, and it has to count
        // all the same: 0 to 1 to 2.
        QVERIFY(screen()->pageView()->isAnimating());
        QTest::mouseClick(screen()->nextButton(), Qt::LeftButton);
        QCOMPARE(buttonLabel(), QStringLiteral("ابدأ الأن"));
        // On the last page the same button leaves the introduction instead of turning a page.
        QTest::mouseClick(screen()->nextButton(), Qt::LeftButton);
        // The sign-in route is the only one left, so the introduction was replaced and going back
        // cannot return to it.
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::authScreen }));
        QTRY_VERIFY(CacheHelper::loadData(QStringLiteral("onBoarding")).isValid());
    }

    void skipStoresTheFlagAndOpensSignIn()
    {
        QVERIFY(!CacheHelper::loadData(QStringLiteral("onBoarding")).isValid());
        auto* skip = screen()->findChild<QWidget*>(QStringLiteral("skipButton"));
        QVERIFY(skip);
        // "تخطي" sits at the start (right) of the page.
        QVERIFY(skip->mapTo(screen(), QPoint(0, 0)).x() > screen()->width() / 2);
        QTest::mouseClick(skip, Qt::LeftButton);
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::authScreen }));
        QTRY_VERIFY(CacheHelper::loadData(QStringLiteral("onBoarding")).isValid());
        const QVariant flag = CacheHelper::loadData(QStringLiteral("onBoarding"));
        // The type is checked as well as the value, because toBool() would also turn a stored
        // string "true" into true.
        QCOMPARE(flag.typeId(), int(QMetaType::Bool));
        QCOMPARE(flag.toBool(), true);
    }
};

QTEST_MAIN(TestOnBoarding)
#include "tst_onboarding.moc"
