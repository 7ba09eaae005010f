/*
 * Runs the auth cubit's sign-in, sign-up, password, sign-out and account deletion flows against a
 * demo server that is started once and shared by the whole run. Each test gets a fresh client
 * environment and a registered device, calls the cubit, then compares its state with the token in
 * memory and on disk, the navigation stack, the feedback shown and the requests the server logged.
 * Server accounts outlive a test, so tests that alter or delete an account create their own, and
 * the one that changes the demo account's password restores it. Scripted faults stand in for
 * replies the server would not give by itself.
 */
#include "client_env.h"
#include "configration.h"
#include "core/routes/route_arguments.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "demo_account.h"
#include "demo_server.h"
#include "domain/repo/auth/auth_repository.h"
#include "domain/repo/general/general_repo.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "request_log.h"

#include <QSignalSpy>
#include <QTest>

// `json` names the record readers' namespace.
using Json = nlohmann::json;

class TestAuthCubit : public QObject
{
    Q_OBJECT

private:
    DemoServer m_server;
    // Rebuilt by init() and dropped by cleanup(), so holders, navigator and feedback start anew
    // while m_server keeps running.
    std::unique_ptr<ClientEnv> m_env;
    // Not reset between tests: QtTest runs them all on one object, and the server still knows the
    // addresses used earlier.
    int m_accounts = 0;

    AuthCubit& cubit() { return AppHolders::get<AuthCubit>(); }
    QStringList routes() const { return m_env->navigator.routeNames(); }

    QString nextEmail() { return QStringLiteral("cubit%1@example.com").arg(++m_accounts); }
    QString nextPhone() { return QStringLiteral("05%1").arg(80000000 + m_accounts, 8, 10, QLatin1Char('0')); }

private Q_SLOTS:
    // A failure here makes QtTest skip every test, as none can run without the server.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_env = std::make_unique<ClientEnv>();
        // Takes the base address anew for each test, so a server restarted by an earlier test is
        // still found.
        m_env->setUp(m_server.apiBase());
        // A one-shot fault can outlive its test, as when signOutWithoutTheServer() stops the
        // server before the fault is used. It has to go before the device registration below talks
        // to the server.
        m_server.clearFaults();
        QVERIFY(!registerDevice(QStringLiteral("cubit-test-machine")).isEmpty());
        // The starting point for the expected stacks: a result without /authScreen means the cubit
        // replaced the stack, one with it beneath means it pushed a page.
        m_env->navigator.setStack({ QStringLiteral("/authScreen") });
        // Comes last, so that requests made during set-up do not shift the at(0) lookups and
        // counts in the tests.
        m_server.clearRequests();
    }

    void cleanup() { m_env.reset(); }

    void startsInitial() { QVERIFY(cubit().state().is<AuthInitial>()); }

    // A successful sign-in has to leave the same token in memory and in the store. The memory copy
    // serves the next request, the stored one outlives the process.
    void loginSavesTokenAndOpensLayout()
    {
        await(cubit().login(kStudent, kStudentPassword));
        QVERIFY(cubit().state().is<LoginSuccessState>());
        QVERIFY(!Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), Utiles::userToken);
        QCOMPARE(storedText("device"), AppConfiguration::xDevice());
        QCOMPARE(Utiles::userDevice, AppConfiguration::xDevice());
        // /authScreen from init() is gone, so going back cannot lead to the sign-in page.
        QCOMPARE(routes(), QStringList({ "/layout" }));
        // The next request carries the new token.
        QVERIFY(await(AuthRepository::getUserData()).has_value());
        // at(0) throws if nothing was logged, so a request that never went out fails the test
        // here.
        const Json last = requestsTo(m_server, "GET", "auth/user-data").at(0);
        QCOMPARE(headerOf(last, "Authorization"), std::optional<QString>(bearerDigest(Utiles::userToken)));
    }

    // A refused sign-in must leave no trace: no token in memory or store, and no navigation away
    // from /authScreen.
    void loginWrongPassword()
    {
        await(cubit().login(kStudent, QStringLiteral("not-the-password")));
        QVERIFY(cubit().state().is<LoginErrorState>());
        QVERIFY(Utiles::userToken.isEmpty());
        // storedText() gives this marker for a missing key, which tells it apart from a key stored
        // with empty text.
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QVERIFY(m_env->navigator.calls.isEmpty());
    }

    // An enrolment code waiting in Utiles::pendingEnrollCode changes where sign-in leads:
    // /linkRolls is pushed over /authScreen instead of /layout replacing it. The code travels as
    // the route argument and is used up, so it works for one sign-in only.
    void loginWithPendingEnrolment()
    {
        Utiles::pendingEnrollCode = QStringLiteral("ENROL-42");
        await(cubit().login(kStudent, kStudentPassword));
        QVERIFY(cubit().state().is<LoginSuccessState>());
        QCOMPARE(routes(), QStringList({ "/authScreen", "/linkRolls" }));
        // The pointer form of any_cast gives null for another type, so a wrong argument fails the
        // check below instead of throwing.
        const auto* args = std::any_cast<EnrollFromLinkArgs>(&m_env->navigator.lastArguments);
        QVERIFY(args);
        QCOMPARE(args->code, QStringLiteral("ENROL-42"));
        QVERIFY(Utiles::pendingEnrollCode.isEmpty());

        // Nothing pending any more: the next sign-in opens the layout alone.
        await(cubit().login(kStudent, kStudentPassword));
        QCOMPARE(routes(), QStringList({ "/layout" }));
    }

    // A third device of one account gets the device back instead of a user.
    void loginAnswersWithDevice()
    {
        // The sign-up takes the first device slot, on the machine init() registered, and the
        // sign-in from second-machine takes the second. That makes third-machine the one over the
        // limit.
        const QString email = nextEmail();
        QVERIFY(signUpNewAccount(m_server, email, nextPhone()));
        QVERIFY(cubit().state().is<RegisterSuccessState>());
        QVERIFY(!registerDevice(QStringLiteral("second-machine")).isEmpty());
        await(cubit().login(email, "Secret#123"));
        QVERIFY(cubit().state().is<LoginSuccessState>());

        const QString third = registerDevice(QStringLiteral("third-machine"));
        QVERIFY(!third.isEmpty());
        // Wipes what the second sign-in left behind. Otherwise the checks below could pass on old
        // values instead of what the third attempt wrote.
        Utiles::removeToken();
        CacheHelper::removeData(QStringLiteral("device"));
        m_env->navigator.clear();
        m_env->navigator.setStack({ QStringLiteral("/authScreen") });
        await(cubit().login(email, "Secret#123"));
        QVERIFY(cubit().state().is<LoginErrorState>());
        // The state is an error, yet the device from the reply is stored. The token is not, so the
        // user stays signed out.
        QCOMPARE(storedText("device"), third);
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QVERIFY(m_env->navigator.calls.isEmpty());
    }

    // The e-mail is checked before the phone, and the first refusal ends validation. Hence
    // phoneAsked is false in both e-mail rows and true in both phone rows, whose addresses are
    // free so that the phone check is reached.
    void signUpRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QByteArray>("fault"); // on e-mail uniqueness when "email", on phone when "phone"
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("phoneAsked");
        QTest::newRow("e-mail in use")
            << kStudent << "0599990001" << QByteArray() << "البريد الإلكتروني مستخدم بالفعل" << false;
        QTest::newRow("e-mail check failed")
            << "free1@example.com"
            << "0599990001" << QByteArray("email") << "حدث خطأ في التحقق من البريد الإلكتروني" << false;
        QTest::newRow("phone in use") << "free2@example.com"
                                      << "0551234567" << QByteArray() << "رقم الهاتف مستخدم بالفعل" << true;
        QTest::newRow("phone check failed")
            << "free3@example.com"
            << "0599990002" << QByteArray("phone") << "حدث خطأ في التحقق من رقم الهاتف" << true;
    }
    // Validation has to fail with the message of the check that stopped it, whether the value is
    // taken or the check itself broke. In neither case may a code be sent.
    void signUpRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, phone);
        QFETCH(QByteArray, fault);
        QFETCH(QString, snack);
        QFETCH(bool, phoneAsked);
        // The column's text becomes part of the path: "email" gives auth/email-uniqueness. Rows
        // with an empty fault rely on the server's real answer.
        if (!fault.isEmpty())
            m_server.setFault({ { "method", "POST" },
                                { "path", "auth/" + fault.toStdString() + "-uniqueness" },
                                { "times", 1 },
                                { "status", 500 },
                                { "empty", true } });
        cubit().setRegisterData("طالب", "Secret#123", "Secret#123", email, phone);
        QVERIFY(!await(cubit().validateRegistrationData()));
        // Looks for the message anywhere in the list, since a failed request may add a message of
        // its own.
        QVERIFY(m_env->feedback.failedMessages().contains(snack));
        QCOMPARE(requestsTo(m_server, "POST", "auth/phone-uniqueness").empty(), !phoneAsked);
        QVERIFY(requestsTo(m_server, "POST", "auth/send-otp").empty());
    }

    // Walks the sign-up in the order the pages do: fill the form, validate, ask for a code, enter
    // it, register. The cubit's registerRequest carries the data from step to step, so the code
    // has to be set after the form and before regiser().
    void fullSignUp()
    {
        const QString email = nextEmail();
        cubit().setRegisterData("طالب جديد", "Secret#123", "Secret#123", email, nextPhone(),
                                QStringLiteral("DARVEL26"));
        QVERIFY(await(cubit().validateRegistrationData()));
        QVERIFY(m_env->feedback.failedMessages().isEmpty());

        await(cubit().sendOtp());
        QVERIFY(cubit().state().is<SendOtpSuccessState>());
        QCOMPARE(routes(), QStringList({ "/authScreen", "/otpScreen" }));

        // Plays the user typing in the code; the server hands out the latest one for this address.
        cubit().registerRequest.code = m_server.lastOtp(email);
        await(cubit().regiser());
        QVERIFY(cubit().state().is<RegisterSuccessState>());
        QVERIFY(!Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), Utiles::userToken);
        QCOMPARE(routes(), QStringList({ "/layout" }));
        // Once the account exists the form is reset to its defaults, so the password and code do
        // not linger in the cubit.
        QCOMPARE(cubit().registerRequest, RegisterRequest {});
        const Json sent = requestsTo(m_server, "POST", "auth/register").at(0);
        bool referral = false;
        // The log keeps the body as key and value pairs in an array, not as an object, so the
        // field has to be searched for.
        for (const Json& pair : sent["form"])
            referral = referral || (pair[0] == "referral" && pair[1] == "DARVEL26");
        QVERIFY(referral);
    }

    // Follows the other branch after registering: with a code pending, /linkRolls opens over
    // /authScreen and the form stays filled, whereas fullSignUp() expects it to be reset.
    void signUpWithPendingEnrolmentKeepsTheForm()
    {
        const QString email = nextEmail();
        Utiles::pendingEnrollCode = QStringLiteral("E7");
        QVERIFY(signUpNewAccount(m_server, email, nextPhone()));
        QCOMPARE(routes(), QStringList({ "/authScreen", "/linkRolls" }));
        // The value form of any_cast throws when the argument has another type, which also fails
        // the test.
        QCOMPARE(std::any_cast<EnrollFromLinkArgs>(m_env->navigator.lastArguments).code,
                 QStringLiteral("E7"));
        QVERIFY(Utiles::pendingEnrollCode.isEmpty());
        QCOMPARE(cubit().registerRequest.email, email);
    }

    // The malformed address makes the server refuse the code request. Registering after that has
    // no valid code to offer, so both steps end in their error states without a token or a page
    // change.
    void sendOtpAndRegisterFailures()
    {
        cubit().setRegisterData("x", "Secret#123", "Secret#123", QStringLiteral("not-an-email"), nextPhone());
        await(cubit().sendOtp());
        QVERIFY(cubit().state().is<SendOtpErrorState>());
        cubit().registerRequest.code = QStringLiteral("000000");
        await(cubit().regiser());
        QVERIFY(cubit().state().is<RegisterErrorState>());
        QVERIFY(m_env->navigator.calls.isEmpty());
        QVERIFY(Utiles::userToken.isEmpty());
    }

    // The first two rows differ in kind: one passes an optional that holds an empty string, the
    // other an optional without a value. Both must leave the earlier referral alone.
    void setRegisterDataKeepsEarlierReferral_data()
    {
        QTest::addColumn<std::optional<QString>>("second");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty keeps") << std::optional<QString>(QString()) << "R1";
        QTest::newRow("null keeps") << std::optional<QString>() << "R1";
        QTest::newRow("new replaces") << std::optional<QString>(QStringLiteral("R2")) << "R2";
    }
    // A second call overwrites the other fields but replaces the referral only with a non-empty
    // one. With R1 set first, an empty or absent second value leaves R1, while R2 takes its place.
    void setRegisterDataKeepsEarlierReferral()
    {
        QFETCH(std::optional<QString>, second);
        QFETCH(QString, expected);
        cubit().setRegisterData("a", "b", "c", "d@e.fg", "0500000000", QStringLiteral("R1"));
        // Cleared between the calls, so that the WINDOWS expected at the end can only come from
        // the second one.
        cubit().registerRequest.mobileToken = std::nullopt;
        cubit().setRegisterData("n", "p", "pc", "e@x.io", "0511111111", second);
        const RegisterRequest& r = cubit().registerRequest;
        QCOMPARE(r.referral, expected);
        QCOMPARE(r.name, QStringLiteral("n"));
        QCOMPARE(r.password, QStringLiteral("p"));
        QCOMPARE(r.passwordConfirmation, QStringLiteral("pc"));
        QCOMPARE(r.email, QStringLiteral("e@x.io"));
        QCOMPARE(r.phone, QStringLiteral("0511111111"));
        QCOMPARE(r.mobileToken, QStringLiteral("WINDOWS"));
    }

    // Signing out has to end the session on the server and clear every local trace of the user
    // except the device, which belongs to the machine and is needed for the next sign-in.
    void signOut()
    {
        await(cubit().login(kStudent, kStudentPassword));
        await(AppHolders::get<HomeLayoutCubit>().getUserData());
        // Makes sure there is a user to lose; otherwise the check for an empty model after the
        // sign-out would prove nothing.
        QCOMPARE(AppHolders::get<HomeLayoutCubit>().userModel.email, kStudent);
        // Attached after the user was loaded, so it counts only changes caused by the sign-out.
        QSignalSpy layoutStates(&AppHolders::get<HomeLayoutCubit>(), &CubitBase::changed);
        m_env->navigator.setStack({ QStringLiteral("/layout"), QStringLiteral("/userProfile") });

        // Copied first, because logout() empties the global and the logged request is compared
        // with the old token later.
        const QString token = Utiles::userToken;
        await(cubit().logout());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(storedText("device"), AppConfiguration::xDevice());
        QVERIFY(Utiles::userToken.isEmpty());
        // One layout, as after sign-in: nothing of the signed-in pages stays beneath.
        QCOMPARE(routes(), QStringList({ "/layout" }));
        QCOMPARE(m_env->navigator.calls.last().kind, QStringLiteral("removeAll"));
        QCOMPARE(AppHolders::get<HomeLayoutCubit>().userModel, AuthModel {});
        // The user model is emptied without the layout cubit announcing a change.
        QCOMPARE(layoutStates.count(), 0);
        // The request went out with the token it ends.
        const Json told = requestsTo(m_server, "POST", "auth/logout");
        QCOMPARE(told.size(), std::size_t(1));
        QCOMPARE(headerOf(told.at(0), "Authorization"), std::optional<QString>(bearerDigest(token)));

        // The next lookup must find a request made after the sign-out, not an earlier one with a
        // token.
        m_server.clearRequests();
        QVERIFY(await(GeneralRepo::isEnanbeld()).has_value());
        const Json next = requestsTo(m_server, "GET", "is-enabled").at(0);
        // "Bearer " with nothing after it (the server may drop the trailing blank).
        QCOMPARE(headerOf(next, "Authorization").value_or(QString()).trimmed(), QStringLiteral("Bearer"));
    }

    // Signing out does not depend on the server: offline, or with the server failing, the token
    // leaves memory and disk all the same, and the user lands on a fresh layout.
    void signOutWithoutTheServer_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("server error") << false;
        QTest::newRow("no server") << true;
    }

    void signOutWithoutTheServer()
    {
        QFETCH(bool, offline);
        await(cubit().login(kStudent, kStudentPassword));
        QVERIFY(!storedText("token").isEmpty());
        m_env->navigator.setStack({ QStringLiteral("/layout"), QStringLiteral("/userProfile") });
        // Set in both rows but used only by "server error", which gets an empty 500. In the "no
        // server" row the server stops before the request can reach it.
        m_server.setFault({ { "method", "POST" },
                            { "path", "auth/logout" },
                            { "times", 1 },
                            { "status", 500 },
                            { "empty", true } });
        if (offline)
            m_server.stop();
        await(cubit().logout());
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(routes(), QStringList({ "/layout" }));
        // One message tells the user about the failed request; the local sign-out adds none of its
        // own.
        QCOMPARE(m_env->feedback.failedMessages().size(), 1);
        // As many dismissals as shows: the loading overlay must not stay up when the request
        // fails.
        QCOMPARE(m_env->feedback.dismissCount, m_env->feedback.showCount);
        // The tests that follow share this server, and their init() needs it to register a device.
        if (offline)
            QVERIFY(m_server.start());
    }

    // A user reply that arrives after the sign-in ended is not taken: the old user does not come back.
    void lateUserReplyAfterSignOutIsDropped()
    {
        // Sets up a race in fixed order: the user request goes out, the sign-out completes, and
        // only then does the user reply arrive. The reply is well formed, so the only reason left
        // to drop it is that its sign-in has ended.
        await(cubit().login(kStudent, kStudentPassword));
        QSignalSpy layoutStates(&AppHolders::get<HomeLayoutCubit>(), &CubitBase::changed);
        // The user's record, held back until the sign-out is done.
        m_server.setFault({ { "method", "GET" },
                            { "path", "auth/user-data" },
                            { "times", 1 },
                            { "delay_ms", 300 },
                            { "json",
                              { { "status", true },
                                { "data", { { "id", "1" }, { "email", kStudent.toStdString() } } } } } });
        // Kept without being awaited, so that the sign-out can run while this request is still
        // open.
        auto loading = AppHolders::get<HomeLayoutCubit>().getUserData();
        // Waits until the server has the request. Without it the sign-out could come first, and
        // the request would go out without the old token. The 300 ms delay then has to outlast the
        // sign-out.
        QTRY_COMPARE(requestsTo(m_server, "GET", "auth/user-data").size(), std::size_t(1));
        m_env->navigator.setStack({ QStringLiteral("/layout"), QStringLiteral("/userProfile") });
        await(cubit().logout());
        // Lets the late reply come in before the checks; checking earlier would pass without
        // testing anything.
        await(std::move(loading));
        QCOMPARE(AppHolders::get<HomeLayoutCubit>().userModel, AuthModel {});
        QCOMPARE(layoutStates.count(), 0);
    }

    void changePassword()
    {
        await(cubit().login(kStudent, kStudentPassword));
        QList<bool> loadingSeen;
        // Context object for the connection. Declared after loadingSeen, it is destroyed first,
        // which cuts the connection before the list captured by reference goes away.
        QObject listener;
        connect(&cubit(), &CubitBase::changed, &listener,
                [&] { loadingSeen << cubit().state().is<ChangePasswordLoadingState>(); });
        await(cubit().changePassword(QStringLiteral("wrong"), QStringLiteral("Other#1234"),
                                     QStringLiteral("Other#1234")));
        QVERIFY(cubit().state().is<ChangePasswordErrorState>());
        // Exactly two changes are expected: loading (true), then the error (false).
        QCOMPARE(loadingSeen, QList<bool>({ true, false }));
        // Change and change back, so the demo account keeps its password for the other tests.
        await(cubit().changePassword(kStudentPassword, QStringLiteral("Other#1234"),
                                     QStringLiteral("Other#1234")));
        QVERIFY(cubit().state().is<ChangePasswordSuccessState>());
        await(cubit().changePassword(QStringLiteral("Other#1234"), kStudentPassword, kStudentPassword));
        QVERIFY(cubit().state().is<ChangePasswordSuccessState>());
    }

    // Uses an account of its own, as the deletion is real on the server. The first attempt is
    // answered with 204 and must change nothing, while the second gets the server's true answer.
    void deleteUser()
    {
        const QString email = nextEmail();
        QVERIFY(signUpNewAccount(m_server, email, nextPhone()));
        QVERIFY(!Utiles::userToken.isEmpty());

        // Anything but 200 leaves everything as it was.
        m_server.setFault({ { "method", "DELETE" },
                            { "path", "auth/delete-account" },
                            { "times", 1 },
                            { "status", 204 },
                            { "empty", true } });
        m_env->navigator.setStack({ QStringLiteral("/layout"), QStringLiteral("dialog") });
        // Drops the navigation recorded during sign-up, so that an empty list afterwards means
        // deleteUser() did not navigate.
        m_env->navigator.calls.clear();
        await(cubit().deleteUser());
        QVERIFY(!Utiles::userToken.isEmpty());
        QVERIFY(m_env->navigator.calls.isEmpty());

        // Loads the user so that the later check for an empty model has something to show. The
        // one-shot fault is used up by now, so the next deletion goes through.
        await(AppHolders::get<HomeLayoutCubit>().getUserData());
        QVERIFY(AppHolders::get<HomeLayoutCubit>().userModel.email.has_value());
        m_env->navigator.setStack(
            { QStringLiteral("/layout"), QStringLiteral("/userProfile"), QStringLiteral("dialog") });
        await(cubit().deleteUser());
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(storedText("token"), QStringLiteral("<absent>"));
        QCOMPARE(AppHolders::get<HomeLayoutCubit>().userModel, AuthModel {});
        // A fresh layout with the sign-in page over it; the deleted account's pages are gone.
        QCOMPARE(routes(), QStringList({ "/layout", "/authScreen" }));
        // The server itself confirms the deletion: the address is free to register again.
        QCOMPARE(await(AuthRepository::checkEmailUniqueness(email)), std::optional<bool>(true));
    }

    // Goes through recovery as a signed-out user: unknown address, known address, wrong code,
    // right code, then a sign-in with the new password. forgetPassRequest holds the form between
    // attempts.
    void passwordRecovery()
    {
        const QString email = nextEmail();
        QVERIFY(signUpNewAccount(m_server, email, nextPhone()));
        // Sign-up signed the user in and moved through pages; token and navigation are reset so
        // the checks see only the recovery.
        Utiles::removeToken();
        m_env->navigator.clear();
        m_env->navigator.setStack({ QStringLiteral("/authScreen"), QStringLiteral("/forgetPass") });

        await(cubit().forgetPassword(QStringLiteral("unknown@example.com")));
        QVERIFY(cubit().state().is<ForgotPasswordErrorState>());
        QVERIFY(m_env->navigator.calls.isEmpty());

        await(cubit().forgetPassword(email));
        QVERIFY(cubit().state().is<ForgotPasswordSuccessState>());
        QCOMPARE(routes().last(), QStringLiteral("/resetPassword"));

        cubit().forgetPassRequest.email = email;
        // Picks a code sure to be wrong: 999999, or 888888 in the rare case that the server really
        // issued 999999.
        cubit().forgetPassRequest.code
            = QStringLiteral("999999") == m_server.lastOtp(email) ? "888888" : "999999";
        cubit().forgetPassRequest.password = cubit().forgetPassRequest.passwordConfirmation
            = QStringLiteral("Fresh#4567");
        await(cubit().restPassword());
        QVERIFY(cubit().state().is<ResetPasswordErrorState>());
        // A refused reset keeps the form, so the second attempt below only has to replace the
        // code.
        QCOMPARE(cubit().forgetPassRequest.email, email);

        cubit().forgetPassRequest.code = m_server.lastOtp(email);
        await(cubit().restPassword());
        QVERIFY(cubit().state().is<ResetPasswordSuccessState>());
        // The sign-in page takes the place of /resetPassword at the top, with /forgetPass still
        // beneath it.
        QCOMPARE(routes(), QStringList({ "/authScreen", "/forgetPass", "/authScreen" }));
        QCOMPARE(cubit().forgetPassRequest, ForgetPassRequest {});
        // The reset state alone would not prove that the server took the new password; signing in
        // with it does.
        await(cubit().login(email, QStringLiteral("Fresh#4567")));
        QVERIFY(cubit().state().is<LoginSuccessState>());
    }
};

// Runs on a QCoreApplication, which gives the event loop that network replies need without a
// display.
QTEST_GUILESS_MAIN(TestAuthCubit)
#include "tst_auth_cubit.moc"
