#include "configration.h"
#include "core/routes/route_names.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "domain/repo/general/general_repo.h"
#include "presentation/app/my_app.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/auth_screen.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/pin_input.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using Json = nlohmann::json;

// Whole account flows driven through the screens of the real window, against the demo server:
// sign-up with the one-time code, sign-out and sign-in from the profile page, and password recovery
// followed by a sign-in.
class TestSignUpFlow : public QObject, ScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init() { QVERIFY(newClientWithDevice()); }

    void cleanup() { closeClient(); }

    void signUpThroughTheScreens()
    {
        const QString email = QStringLiteral("flow.student@example.com");
        const QString password = QStringLiteral("Flow#2026x");
        openWindow(Routes::authScreen);
        auto* screen = qobject_cast<AuthScreen*>(top());
        QVERIFY(screen);
        QTest::mouseClick(screen->tabBar()->tab(1), Qt::LeftButton);

        type(QStringLiteral("registerName"), QStringLiteral("Flow Student"));
        type(QStringLiteral("registerEmail"), email);
        type(QStringLiteral("registerPhone"), QStringLiteral("0557771234"));
        type(QStringLiteral("registerPassword"), password);
        type(QStringLiteral("registerConfirm"), password);
        click(QStringLiteral("acceptTermsCheck"));
        click(QStringLiteral("registerButton"));

        // Both uniqueness checks, then the code, then the code page.
        QTRY_COMPARE(nav()->topRoute(), Routes::otpScreen);
        const Json requests = m_server.requests();
        QCOMPARE(requestsTo(requests, "POST", "auth/email-uniqueness").size(), size_t(1));
        QCOMPARE(requestsTo(requests, "POST", "auth/phone-uniqueness").size(), size_t(1));
        QCOMPARE(requestsTo(requests, "POST", "auth/send-otp").size(), size_t(1));

        const QString code = m_server.lastOtp(email);
        QCOMPARE(code.size(), 6);
        auto* pin = top()->findChild<PinInput*>();
        QVERIFY(pin);
        QTest::keyClicks(pin, code);

        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        QVERIFY(AuthCubit::get(m_app.get()).state().is<RegisterSuccessState>());
        QVERIFY(!Utiles::userToken.isEmpty());
        // The sign-up record was emptied for the next time.
        QVERIFY(!AuthCubit::get(m_app.get()).registerRequest.email);
        // The token is kept protected at rest: the store file never holds its text.
        QFile store(CacheHelper::filePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(!store.readAll().contains(Utiles::userToken.toUtf8()));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(), Utiles::userToken);

        // The session ends on the server: the next call that needs the account (the layout asks for
        // the user when it opens) signs out and returns to the sign-in page.
        m_server.expireTokens();
        nav()->pushNamedAndRemoveAll(Routes::layout);
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::authScreen }));
        QVERIFY(Utiles::userToken.isEmpty());
        QVERIFY(CacheHelper::loadData(QStringLiteral("token")).isNull());
    }

    void recoverPasswordThenSignIn()
    {
        const QString email = QStringLiteral("student@darvel.academy");
        const QString password = QStringLiteral("Reset#2026y");
        openWindow(Routes::authScreen);
        click(QStringLiteral("forgotPasswordButton"));
        QCOMPARE(nav()->topRoute(), Routes::forgetPass);

        // An invalid address sends nothing.
        type(QStringLiteral("forgetEmail"), QStringLiteral("student"));
        click(QStringLiteral("forgetButton"));
        QCOMPARE(top()
                     ->findChild<AuthLoginField*>(QStringLiteral("forgetEmail"))
                     ->field()
                     ->errorText()
                     .value_or(QString()),
                 QStringLiteral("إدخال البريد بشكل صحيح"));
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server.requests(), "POST", "auth/forget-password").empty());

        top()->findChild<AuthLoginField*>(QStringLiteral("forgetEmail"))->field()->lineEdit()->clear();
        type(QStringLiteral("forgetEmail"), email);
        QCOMPARE(AuthCubit::get(top()).forgetPassRequest.email, std::optional<QString>(email));
        click(QStringLiteral("forgetButton"));
        QTRY_COMPARE(nav()->topRoute(), Routes::resetPassword);

        const QString code = m_server.lastOtp(email);
        QCOMPARE(code.size(), 6);
        // A wrong code keeps the page and what was typed.
        type(QStringLiteral("resetCode"),
             QStringLiteral("000000") == code ? QStringLiteral("111111") : QStringLiteral("000000"));
        type(QStringLiteral("resetPassword"), password);
        type(QStringLiteral("resetConfirm"), password);
        click(QStringLiteral("resetButton"));
        QTRY_VERIFY(AuthCubit::get(top()).state().is<ResetPasswordErrorState>());
        QCOMPARE(nav()->topRoute(), Routes::resetPassword);
        QCOMPARE(top()->findChild<AuthLoginField*>(QStringLiteral("resetPassword"))->text(), password);

        auto* codeField = top()->findChild<AuthLoginField*>(QStringLiteral("resetCode"))->field();
        codeField->lineEdit()->selectAll();
        QTest::keyClicks(codeField->lineEdit(), m_server.lastOtp(email));
        click(QStringLiteral("resetButton"));
        QTRY_COMPARE(nav()->topRoute(), Routes::authScreen);
        QVERIFY(!AuthCubit::get(m_app.get()).forgetPassRequest.email);

        // The new password signs in.
        type(QStringLiteral("loginEmail"), email);
        type(QStringLiteral("loginPassword"), password);
        click(QStringLiteral("loginButton"));
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
    }

    // A new account signs out from the profile page and signs in again from there.
    void signOutThenSignInFromTheProfile()
    {
        const QString email = QStringLiteral("journey@example.com");
        QVERIFY(signUpNewAccount(m_server, email, QStringLiteral("0557775678")));
        openWindow(Routes::layout, {}, QSize(800, 600));
        click(QStringLiteral("navProfile"));
        QCOMPARE(nav()->topRoute(), Routes::userProfile);
        auto shown = [this](const char* name) {
            auto* t = top()->findChild<CustomText*>(QString::fromLatin1(name));
            return t ? t->text() : QString();
        };
        // The layout asks for the user when it opens; the profile follows once it is there.
        QTRY_COMPARE(shown("profileEmail"), email);

        click(QStringLiteral("logoutButton"));
        QTRY_COMPARE(nav()->topRoute(), Routes::layout);
        QVERIFY(Utiles::userToken.isEmpty());
        QVERIFY(CacheHelper::loadData(QStringLiteral("token")).isNull());

        click(QStringLiteral("navProfile"));
        QCOMPARE(shown("profileName"), QStringLiteral("ضيف"));
        click(QStringLiteral("loginButton"));
        QCOMPARE(nav()->topRoute(), Routes::loginSeparate);
        type(QStringLiteral("loginEmail"), email);
        type(QStringLiteral("loginPassword"), kNewAccountPassword);
        click(QStringLiteral("loginButton"));
        QTRY_COMPARE(nav()->routeNames(), QStringList({ Routes::layout }));
        QVERIFY(!Utiles::userToken.isEmpty());
        QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(), Utiles::userToken);
    }

    void resetFormValidatesCodeAndPasswordOnly()
    {
        openWindow(Routes::resetPassword);
        click(QStringLiteral("resetButton"));
        auto fieldOf = [this](const char* name) {
            return top()->findChild<AuthLoginField*>(QLatin1String(name))->field();
        };
        QCOMPARE(fieldOf("resetCode")->errorText().value_or(QString()), QStringLiteral("هذا الحقل مطلوب"));
        QCOMPARE(fieldOf("resetPassword")->errorText().value_or(QString()),
                 QStringLiteral("هذا الحقل مطلوب"));
        QVERIFY(!fieldOf("resetConfirm")->errorText());
        QVERIFY(fieldOf("resetCode")->isPassword());
        QVERIFY(fieldOf("resetConfirm")->obscure());

        // The form is one for the process: a second page takes it over, and the first page's
        // fields are no longer what it validates.
        QWidget* first = top();
        nav()->pushNamed(Routes::resetPassword);
        QVERIFY(top() != first);
        type(QStringLiteral("resetCode"), QStringLiteral("123456"));
        type(QStringLiteral("resetPassword"), QStringLiteral("Abc#12345"));
        m_server.clearRequests();
        click(QStringLiteral("resetButton"));
        QTRY_COMPARE(requestsTo(m_server.requests(), "POST", "auth/reset-password").size(), size_t(1));
        // No confirmation was typed: the key is left out.
        const Json form = requestsTo(m_server.requests(), "POST", "auth/reset-password")[0]["form"];
        for (const Json& pair : form)
            QVERIFY(pair[0] != "password_confirmation");
    }
};

QTEST_MAIN(TestSignUpFlow)
#include "tst_signup_flow.moc"
