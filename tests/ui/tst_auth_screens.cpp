/*
 * Plays a user signing in, signing up, entering a code and passing the splash page, then checks
 * what the pages show and what reached the demo server. One server runs for the whole class, while
 * init() and cleanup() give each test its own client. A test opens a route, finds fields and
 * buttons by object name, types and clicks. It then compares field errors, snack messages, the
 * route stack, the sign-up record in AuthCubit and the server's request log. Replies arrive
 * through the event loop, so results that depend on them are polled with the QTRY macros.
 */
#include "configration.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/scale.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/repo/general/general_repo.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/snack_desgin.h"
#include "presentation/componants/toast_host.h"
#include "presentation/screens/auth/accept_terms.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/auth_screen.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/must_login_widget.h"
#include "presentation/screens/auth/pin_input.h"
#include "presentation/screens/auth/register_separate_screen.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/auth/un_authenticated_screen.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"
#include "presentation/screens/splash/splash_screen.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

using Json = nlohmann::json;

namespace {
// Tells whether a logged request has a path starting with the prefix: rfind(prefix, 0) can match
// at position 0 only. So "auth/" finds "auth/login" but not "user/auth/login". An entry without a
// path counts as an empty one and does not match "auth/".
bool anyRequestUnder(const Json& requests, const std::string& prefix)
{
    for (const Json& r : requests)
        if (r.value("path", "").rfind(prefix, 0) == 0)
            return true;
    return false;
}
} // namespace

// The sign-in and sign-up screens in the real window against the demo server.
class TestAuthScreens : public QObject, ScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    // Qt Test calls init() and cleanup() around each row of a data-driven test too, so the rows of
    // separateConfirmation do not share a client.
    void init() { QVERIFY(newClientWithDevice()); }

    void cleanup() { closeClient(); }

    void tabsChangeOnlyByTapping()
    {
        openWindow(Routes::authScreen);
        auto* screen = qobject_cast<AuthScreen*>(top());
        QVERIFY(screen);
        auto* pages = screen->findChild<QStackedWidget*>(QStringLiteral("authPages"));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(screen->tabBar()->tabLabel(0)->text(), QStringLiteral("تسجيل الدخول"));
        QCOMPARE(screen->tabBar()->tabLabel(1)->text(), QStringLiteral("انشاء الحساب"));
        // The first tab sits at the start (right) of the right-to-left page.
        QVERIFY(screen->tabBar()->tab(0)->x() > screen->tabBar()->tab(1)->x());

        click(screen->tabBar()->tab(1));
        QCOMPARE(pages->currentIndex(), 1);
        // The colour may follow the page index a little later, so it is polled. Once the second
        // label has its accent colour, the first must already be black again.
        QTRY_COMPARE(screen->tabBar()->tabLabel(1)->textColor(), AppColors::primiry());
        QCOMPARE(screen->tabBar()->tabLabel(0)->textColor(), QColor(Qt::black));

        // A drag over the page does not switch tabs.
        QTest::mousePress(pages, Qt::LeftButton, {}, QPoint(pages->width() - 10, 100));
        // The press was 10 pixels from the right edge and the release is 10 pixels from the left,
        // so the drag spans nearly the whole page.
        QTest::mouseRelease(pages, Qt::LeftButton, {}, QPoint(10, 100));
        QCOMPARE(pages->currentIndex(), 1);

        // The first window is destroyed so that the sign-up route opens in a new one; index 1 then
        // comes from the route and not from the tap made above.
        m_app.reset();
        openWindow(Routes::registerScreen);
        QCOMPARE(qobject_cast<AuthScreen*>(top())->tabController()->index(), 1);
    }

    void signInWithInvalidEmailSendsNothing()
    {
        openWindow(Routes::authScreen);
        // The address has an @ but no dot in its domain, and the password is acceptable, so the
        // e-mail field alone must report an error.
        type(QStringLiteral("loginEmail"), QStringLiteral("student@darvel"));
        type(QStringLiteral("loginPassword"), QStringLiteral("Darvel@2026"));
        click(find<QWidget>(QStringLiteral("loginButton")));
        QCOMPARE(field(QStringLiteral("loginEmail"))->errorText().value_or(QString()),
                 QStringLiteral("إدخال البريد بشكل صحيح"));
        QVERIFY(field(QStringLiteral("loginEmail"))->errorLabel()->isVisible());
        QVERIFY(!field(QStringLiteral("loginPassword"))->errorText());
        // A Latin address starts at the right of the right-to-left page, like Arabic text.
        QCOMPARE(field(QStringLiteral("loginEmail"))->lineEdit()->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight | Qt::AlignAbsolute);
        // There is no event to wait for when nothing should happen. Processing the queue once
        // gives a wrongly queued request the chance to go out before the log is read.
        QCoreApplication::processEvents();
        QVERIFY(!anyRequestUnder(m_server.requests(), "auth/"));
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::authScreen }));
    }

    void signInWithWrongPasswordShowsServerMessage()
    {
        openWindow(Routes::authScreen);
        type(QStringLiteral("loginEmail"), kStudent);
        type(QStringLiteral("loginPassword"), QStringLiteral("not-the-password"));
        click(find<QWidget>(QStringLiteral("loginButton")));
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("البريد الإلكتروني أو كلمة المرور غير صحيحة")));
        // Exactly one request: a refused sign-in must not be repeated by itself.
        QCOMPARE(requestsTo(m_server.requests(), "POST", "auth/login").size(), size_t(1));
        // Polled separately from the snack message, so the test does not depend on which of the
        // two comes first.
        QTRY_VERIFY(AuthCubit::get(m_app.get()).state().is<LoginErrorState>());
        QCOMPARE(nav()->topRoute(), Routes::authScreen);
        QVERIFY(Utiles::userToken.isEmpty());
    }

    void signInOpensLayout()
    {
        openWindow(Routes::loginSeparate);
        type(QStringLiteral("loginEmail"), kStudent);
        type(QStringLiteral("loginPassword"), QStringLiteral("Darvel@2026"));
        click(find<QWidget>(QStringLiteral("loginButton")));
        // The whole stack is compared, not just its top: after signing in, the sign-in page must
        // be gone, so that going back cannot return to it.
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

    void signUpWithoutTermsSendsNothing()
    {
        openWindow(Routes::registerScreen);
        // Each field gets an acceptable value and the two passwords agree, which leaves the
        // unticked terms box as the only reason to stop the sign-up.
        type(QStringLiteral("registerName"), QStringLiteral("Talib"));
        type(QStringLiteral("registerEmail"), QStringLiteral("noterms@example.com"));
        type(QStringLiteral("registerPhone"), QStringLiteral("0551110000"));
        type(QStringLiteral("registerPassword"), QStringLiteral("Darvel@2026"));
        type(QStringLiteral("registerConfirm"), QStringLiteral("Darvel@2026"));
        // Each e-mail and phone edit reaches the sign-up record at once.
        QCOMPARE(AuthCubit::get(top()).registerRequest.email,
                 std::optional<QString>(QStringLiteral("noterms@example.com")));
        QCOMPARE(AuthCubit::get(top()).registerRequest.phone,
                 std::optional<QString>(QStringLiteral("0551110000")));
        click(find<QWidget>(QStringLiteral("registerButton")));
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("يجب أن توافق على الشروط و الأحكام")));
        QCoreApplication::processEvents();
        QVERIFY(!anyRequestUnder(m_server.requests(), "auth/"));
        QCOMPARE(nav()->topRoute(), Routes::registerScreen);
    }

    void separateConfirmation_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // Two routes with four confirmations each make eight rows. The route is part of the row's
        // name, which keeps the names distinct in the test report.
        for (const QString& route : { Routes::registerSeparate, Routes::registerScreen }) {
            const QByteArray tag = route.toLatin1();
            // "Darvel@" is both too short and different from the password "Darvel@2026". Expecting
            // the weak-password message here fixes the order of the checks: length comes before
            // equality. In the same way the empty row must ask for a password and not report a
            // mismatch.
            QTest::newRow(QByteArray(tag + " seven chars").constData()) << route << "Darvel@"
                                                                        << "كلمة المرور ضعيفه";
            QTest::newRow(QByteArray(tag + " mismatch").constData()) << route << "Darvel@2027"
                                                                     << "كلمة المرور غير متطابقة";
            QTest::newRow(QByteArray(tag + " empty").constData()) << route << ""
                                                                  << "برجاء أدخال كلمة المرور";
            QTest::newRow(QByteArray(tag + " same").constData()) << route << "Darvel@2026"
                                                                 << "";
        }
    }

    void separateConfirmation()
    {
        QFETCH(QString, route);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        openWindow(route);
        type(QStringLiteral("registerPassword"), QStringLiteral("Darvel@2026"));
        type(QStringLiteral("registerConfirm"), confirmation);
        click(find<QWidget>(QStringLiteral("registerButton")));
        // A field without an error gives an empty optional. Turning it into an empty string lets
        // the "same" row, whose message is empty, use the same comparison as the others.
        QCOMPARE(field(QStringLiteral("registerConfirm"))->errorText().value_or(QString()), message);
        // The empty name, e-mail and phone fail too, so nothing is sent.
        QVERIFY(field(QStringLiteral("registerName"))->errorText());
        QCoreApplication::processEvents();
        QVERIFY(!anyRequestUnder(m_server.requests(), "auth/"));
    }

    void separatePageLabelsAndReferral()
    {
        // The referral code travels as the route's argument and must appear in the field before
        // anything is typed.
        openWindow(Routes::registerSeparate, RegisterSeparateArgs { QStringLiteral("REF42") });
        QCOMPARE(find<AuthLoginField>(QStringLiteral("registerConfirm"))->label()->text(),
                 QStringLiteral("تأكيد كلمة المرور"));
        QCOMPARE(find<AuthLoginField>(QStringLiteral("registerReferral"))->text(), QStringLiteral("REF42"));
        // The referral field has no validator and takes part in the form without complaint.
        click(find<QWidget>(QStringLiteral("registerButton")));
        QVERIFY(!field(QStringLiteral("registerReferral"))->errorText());

        // Without an argument the form opens empty.
        m_app.reset();
        openWindow(Routes::registerSeparate);
        QCOMPARE(find<AuthLoginField>(QStringLiteral("registerReferral"))->text(), QString());
        type(QStringLiteral("registerReferral"), QStringLiteral("ABC123"));
        QCOMPARE(AuthCubit::get(top()).registerRequest.referral,
                 std::optional<QString>(QStringLiteral("ABC123")));

        // The first route has no back arrow; a page opened over another has one.
        QVERIFY(!find<QWidget>(QStringLiteral("backButton"))->isVisible());
        // "تسجيل دخول" closes the page.
        nav()->pushNamed(Routes::registerSeparate);
        // The route now lies over another page of the same kind. Closing has to take away just the
        // upper one, bringing the depth from 2 back to 1.
        QCOMPARE(nav()->depth(), 2);
        QVERIFY(find<QWidget>(QStringLiteral("backButton"))->isVisible());
        click(find<QWidget>(QStringLiteral("toLoginButton")));
        QCOMPARE(nav()->depth(), 1);
    }

    void termsLinkOpensTermsPage()
    {
        openWindow(Routes::registerScreen);
        auto* terms = top()->findChild<AcceptTerms*>();
        QVERIFY(terms);
        QVERIFY(!terms->isChecked());
        click(terms->checkBox());
        QVERIFY(terms->isChecked());
        click(terms->termsButton());
        QCOMPARE(nav()->topRoute(), Routes::cmsPage);
    }

    void pinPasteFillsBoxesLeftToRight()
    {
        openWindow(Routes::otpScreen);
        QCOMPARE(m_app->layoutDirection(), Qt::RightToLeft);
        auto* pin = top()->findChild<PinInput*>();
        QVERIFY(pin);
        // The window is right-to-left, but a code is read from the left, so the input sets its own
        // direction.
        QCOMPARE(pin->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(pin->length(), 6);
        // Starts at 1 because each box is compared with the one before it; strictly growing x
        // positions put box 0 leftmost.
        for (int i = 1; i < 6; ++i)
            QVERIFY(pin->box(i - 1)->x() < pin->box(i)->x());

        // The code page was opened directly, so no sign-up form has filled the record; the address
        // is put in by hand before any code is sent.
        AuthCubit::get(top()).registerRequest.email = QStringLiteral("pin@example.com");
        pin->setFocus();
        // The letter is dropped and the digits stay, so "12a" leaves "12". Backspace then removes
        // the 2 and must empty its box as well.
        QTest::keyClicks(pin, QStringLiteral("12a"));
        QCOMPARE(pin->text(), QStringLiteral("12"));
        QTest::keyClick(pin, Qt::Key_Backspace);
        QCOMPARE(pin->text(), QStringLiteral("1"));
        QCOMPARE(pin->boxText(1), QString());

        // Spaces and the dash are filtered out, leaving six digits. The pasted code also replaces
        // the "1" still in the input: the result is "654321", not "165432".
        QApplication::clipboard()->setText(QStringLiteral(" 654-321 "));
        QTest::keySequence(pin, QKeySequence::Paste);
        QCOMPARE(pin->text(), QStringLiteral("654321"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(pin->boxText(i), QString(QStringLiteral("654321")[i]));
        // A complete code is handed over at once.
        QCOMPARE(AuthCubit::get(top()).registerRequest.code,
                 std::optional<QString>(QStringLiteral("654321")));
        // No button has been pressed yet, so this request comes from the sixth digit alone. The
        // log is not cleared between the steps, which is why the next check expects a total of
        // two.
        QTRY_COMPARE(requestsTo(m_server.requests(), "POST", "auth/register").size(), size_t(1));

        // "تحقق" sends the same code again.
        click(find<QWidget>(QStringLiteral("verifyButton")));
        QTRY_COMPARE(requestsTo(m_server.requests(), "POST", "auth/register").size(), size_t(2));
        // The resend link asks for a new code.
        click(find<QWidget>(QStringLiteral("resendButton")));
        QTRY_COMPARE(requestsTo(m_server.requests(), "POST", "auth/send-otp").size(), size_t(1));
    }

    void mustLoginSheetClosesThenOpensSignIn()
    {
        openWindow(Routes::authScreen);
        showLoginRequiredBottomSheet(top());
        QCOMPARE(nav()->depth(), 2);
        auto* panel = qobject_cast<MustLoginWidget*>(nav()->topContent()->findChild<MustLoginWidget*>());
        QVERIFY(panel);
        QCOMPARE(panel->findChild<CustomText*>(QStringLiteral("mustLoginText"))->text(),
                 QStringLiteral("يجب تسجيل الدخول للمتابعة"));
        click(panel->loginButton());
        // The sheet must be closed before the new page opens. If it stayed, the stack would hold
        // three routes, with the sheet between the two pages.
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::authScreen, Routes::loginSeparate }));
    }

    void unAuthenticatedScreenOpensSignIn()
    {
        openWindow(Routes::loginSeparate);
        // Shown in a modal under a made-up route name, since the widget is tested by itself here.
        // It gets a size by hand before it is pushed.
        auto* page = new UnAuthenticatedScreen;
        page->resize(600, 400);
        nav()->pushModal(QStringLiteral("probe"), page, WidgetNavigator::Kind::dialog, {});
        QVERIFY(page->findChild<CustomText*>(QStringLiteral("loginFirstText")));
        QCOMPARE(page->findChild<CustomText*>(QStringLiteral("loginFirstText"))->text(),
                 QStringLiteral("يجب تسجيل الدخول أولاً"));
        click(page->findChild<DefaultButton*>(QStringLiteral("unAuthLoginButton")));
        // This button leads to the page with the tabs, whereas the one on the sheet in the test
        // above opens the separate sign-in page.
        QCOMPARE(nav()->topRoute(), Routes::authScreen);
    }

    void splashStartsAtOnceAndHandsOver()
    {
        auto clock = std::make_shared<ManualClock>();
        // Installed before the window opens, so that the delay started by the splash page is
        // already counted on the manual clock, which the test moves on by itself.
        Clock::install(clock);
        openWindow(Routes::splash);
        auto* splash = qobject_cast<SplashScreen*>(top());
        QVERIFY(splash);
        // Having the page as its parent, the cubit is deleted together with it and cannot act on a
        // page that is gone.
        QCOMPARE(splash->cubit()->parent(), splash);
        auto* logo = splash->findChild<QWidget*>(QStringLiteral("splashLogo"));
        QCOMPARE(logo->size(), QSize(ui::dp(175), ui::dp(140)));
        // This machine is registered already: the settings are asked for at once.
        QTRY_VERIFY(!requestsTo(m_server.requests(), "GET", "settings").empty());
        // The clock may be moved only after the page has put something on it. Advancing earlier
        // would use up the time before the delay began, and the page would then wait for a step
        // that does not come.
        QTRY_VERIFY(clock->pending() > 0);
        clock->advance(3000);
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        // The installed clock is shared by the whole process, so the manual one is taken out
        // before the next test runs.
        Clock::install(nullptr);
    }

    // Pictures of every account page for a person to look at (ACADEMY_SHOTS_DIR=/tmp/shots-e2).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ACADEMY_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("set ACADEMY_SHOTS_DIR to take pictures");
        QDir().mkpath(dir);
        const QList<QPair<QString, QString>> pages {
            { Routes::authScreen, "auth_login" },
            { Routes::registerScreen, "auth_register" },
            { Routes::loginSeparate, "login_separate" },
            { Routes::registerSeparate, "register_separate" },
            { Routes::otpScreen, "otp" },
            { Routes::forgetPass, "forget_pass" },
            { Routes::resetPassword, "reset_password" },
            { Routes::onboarding, "onboarding" },
            { Routes::splash, "splash" },
        };
        // The width goes into the file name, as in auth_login_1000.png and auth_login_1600.png, so
        // the second size does not overwrite the pictures of the first.
        for (const QSize size : { QSize(1000, 800), QSize(1600, 1000) }) {
            for (const auto& [route, name] : pages) {
                openWindow(route, {}, size);
                QTest::qWait(300);
                // Submitting the untouched form brings up the field errors, so these two pictures
                // show them as well.
                if (route == Routes::registerScreen || route == Routes::authScreen) {
                    click(find<QWidget>(route == Routes::authScreen ? "loginButton" : "registerButton"));
                    QTest::qWait(50);
                }
                QVERIFY(m_app->grab().save(QStringLiteral("%1/%2_%3.png").arg(dir, name).arg(size.width())));
                // The sheet is pushed over the page just pictured, so its picture has to come
                // second.
                if (route == Routes::authScreen) {
                    showLoginRequiredBottomSheet(top());
                    QTest::qWait(50);
                    QVERIFY(m_app->grab().save(
                        QStringLiteral("%1/must_login_sheet_%2.png").arg(dir).arg(size.width())));
                }
                m_app.reset();
                // Objects given to deleteLater() go away only when the event loop handles their
                // deletion. Sending those events here clears the old window's leftovers before the
                // next one opens.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
};

QTEST_MAIN(TestAuthScreens)
#include "tst_auth_screens.moc"
