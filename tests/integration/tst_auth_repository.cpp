/*
 * Checks the auth repository directly against a shared demo server, without a cubit in between:
 * what each call sends, field by field and in order, and how it turns a reply into a model, a
 * value or an empty result. Replies that cannot be used are scripted as one-shot faults. As the
 * repository calls take their token from Utiles::userToken, tests that need a signed-in user first
 * create an account through newAccount(), which puts the token there. Accounts stay on the server
 * between tests, so addresses and phone numbers must not repeat.
 */
#include "client_env.h"
#include "configration.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "demo_account.h"
#include "demo_server.h"
#include "domain/repo/auth/auth_repository.h"
#include "domain/repo/general/general_repo.h"
#include "request_log.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// `json` names the record readers' namespace.
using Json = nlohmann::json;

namespace {
// Returns the field names in the order they were sent, repeats included, so comparing with a list
// also checks order and unexpected extras. The request must have a "form" entry, because
// operator[] on a const JSON object does not create a missing key.
QStringList formKeys(const Json& request)
{
    QStringList keys;
    for (const Json& pair : request["form"])
        keys << QString::fromStdString(pair[0].get<std::string>());
    return keys;
}

// Gives the first match. A missing field and one sent empty both come back as empty text; use
// formKeys() to tell them apart.
QString formValue(const Json& request, const char* key)
{
    for (const Json& pair : request["form"])
        if (pair[0] == key)
            return QString::fromStdString(pair[1].get<std::string>());
    return {};
}
} // namespace

class TestAuthRepository : public QObject
{
    Q_OBJECT

private:
    DemoServer m_server;
    // One environment for the whole run, made ready and taken down around each test by init() and
    // cleanup().
    ClientEnv m_env;
    int m_accounts = 0;

    // A fresh account made through the repository, signed in on this device.
    std::optional<AuthModel> newAccount(QString* email = nullptr,
                                        const QString& password = QStringLiteral("Secret#123"))
    {
        ++m_accounts;
        const QString mail = QStringLiteral("repo%1@example.com").arg(m_accounts);
        // Filled in before any request, so the caller has the address even when the result is
        // empty.
        if (email)
            *email = mail;
        // The code must be requested first: the server only has one to read back below after this
        // call.
        if (!await(AuthRepository::sendOtp(mail)))
            return std::nullopt;
        RegisterRequest r;
        r.name = QStringLiteral("مستخدم %1").arg(m_accounts);
        r.email = mail;
        r.phone = QStringLiteral("05%1").arg(70000000 + m_accounts, 8, 10, QLatin1Char('0'));
        r.password = password;
        r.passwordConfirmation = password;
        r.code = m_server.lastOtp(mail);
        auto user = await(AuthRepository::registerUser(r));
        // The token is put in place here so that the caller's next requests go out as this user.
        // The result is passed on even when empty, so callers check it.
        if (user && user->token)
            Utiles::userToken = *user->token;
        return user;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    // Faults go before the device registration, which needs the server's real answers. The log is
    // cleared after it, so the tests see only their own requests.
    void init()
    {
        m_env.setUp(m_server.apiBase());
        m_server.clearFaults();
        QVERIFY(!registerDevice(QStringLiteral("repo-test-machine")).isEmpty());
        m_server.clearRequests();
    }

    void cleanup() { m_env.tearDown(); }

    void login_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("user");
        QTest::newRow("demo account") << kStudent << kStudentPassword << true;
        QTest::newRow("wrong password") << kStudent << QStringLiteral("wrong-pass") << false;
        QTest::newRow("unknown e-mail") << QStringLiteral("nobody@example.com") << kStudentPassword << false;
    }
    // The result is one of three kinds: the user, the raw response when the device limit is
    // reached, or monostate for anything unusable. This test covers the first and last;
    // loginBeyondDeviceLimit() covers the middle one.
    void login()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, user);
        const LoginResult result = await(
            AuthRepository::login(AppConfiguration::xDevice(), email, QStringLiteral("WINDOWS"), password));
        QCOMPARE(std::holds_alternative<AuthModel>(result), user);
        if (user) {
            const auto& model = std::get<AuthModel>(result);
            QCOMPARE(model.email, email);
            QVERIFY(model.token && !model.token->isEmpty());
            QVERIFY(model.referralCode.has_value());
        } else {
            QVERIFY(std::holds_alternative<std::monostate>(result));
            QCOMPARE(m_env.feedback.failedMessages().size(), 1); // shown by the HTTP service
        }
        // The sign-in body, in order, under the overlay.
        const Json sent = requestsTo(m_server, "POST", "auth/login");
        // One request in each row, so a refused sign-in is not sent again.
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(formKeys(sent[0]), QStringList({ "email", "password", "mobile_token", "device_id" }));
        QCOMPARE(formValue(sent[0], "mobile_token"), QStringLiteral("WINDOWS"));
        QCOMPARE(formValue(sent[0], "device_id"), AppConfiguration::xDevice());
        // Shown once and gone again, whether the sign-in worked or not.
        QCOMPARE(m_env.feedback.showCount, 1);
        QVERIFY(!m_env.feedback.loadingShowing());
    }

    // The account allows two devices; a third one gets 202 with the device instead of a user.
    void loginBeyondDeviceLimit()
    {
        QString email;
        QVERIFY(newAccount(&email)); // first device
        // Registering also switches the current device, so xDevice() in the sign-in below names
        // the second machine.
        QVERIFY(!registerDevice(QStringLiteral("second-machine")).isEmpty());
        auto second
            = await(AuthRepository::login(AppConfiguration::xDevice(), email, "WINDOWS", "Secret#123"));
        QVERIFY(std::holds_alternative<AuthModel>(second));
        const QString third = registerDevice(QStringLiteral("third-machine"));
        QVERIFY(!third.isEmpty());
        auto result = await(AuthRepository::login(third, email, "WINDOWS", "Secret#123"));
        QVERIFY(std::holds_alternative<HttpResponse>(result));
        const auto& response = std::get<HttpResponse>(result);
        // The raw response is handed over so that the caller can read the device from it;
        // AuthCubit's test expects that device to be stored.
        QCOMPARE(response.statusCode, 202);
        // The expected value is built as ordered_json, the type of the response data, so both
        // sides compare as JSON text.
        QCOMPARE(response.data["device"], ordered_json(third.toStdString()));
    }

    // Each row breaks one condition for a usable reply. A 202 needs a device that is not null; a
    // 200 needs data that is an object with a text id, and a status that is not false. In the
    // "status false" row the id is valid text, so only the status can cause the refusal.
    void loginUnusableReplies_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("202 without device")
            << QByteArray(R"({"status":202,"json":{"status":true,"message":"pending"}})");
        QTest::newRow("202 with null device")
            << QByteArray(R"({"status":202,"json":{"status":true,"device":null}})");
        QTest::newRow("200 with data not an object")
            << QByteArray(R"({"status":200,"json":{"data":"user"}})");
        QTest::newRow("200 without data") << QByteArray(R"({"status":200,"json":{"status":true}})");
        QTest::newRow("200 with a numeric id") << QByteArray(R"({"status":200,"json":{"data":{"id":1}}})");
        QTest::newRow("200 with status false")
            << QByteArray(R"({"status":200,"json":{"status":false,"message":"no","data":{"id":"1"}}})");
        QTest::newRow("server error") << QByteArray(R"({"status":500,"empty":true})");
    }
    // The credentials are right, so without the scripted reply the sign-in would succeed. Each row
    // must give monostate, neither throwing on the odd JSON nor returning a half-filled user.
    void loginUnusableReplies()
    {
        QFETCH(QByteArray, fault);
        // The row holds only the reply; method, path and count are added here, the same for all
        // rows.
        Json f = Json::parse(fault.constData());
        f["method"] = "POST";
        f["path"] = "auth/login";
        f["times"] = 1;
        m_server.setFault(f);
        auto result = await(
            AuthRepository::login(AppConfiguration::xDevice(), kStudent, "WINDOWS", kStudentPassword));
        QVERIFY(std::holds_alternative<std::monostate>(result));
    }

    void registerWithCode_data()
    {
        QTest::addColumn<QString>("referral");
        QTest::addColumn<bool>("referralSent");
        QTest::newRow("empty referral") << QString() << false;
        QTest::newRow("referral of the demo account") << QStringLiteral("DARVEL26") << true;
    }
    // Registers with the real code for the address and checks how the optional referral travels.
    void registerWithCode()
    {
        QFETCH(QString, referral);
        QFETCH(bool, referralSent);
        // Each row needs its own address and phone, since the first row's account still exists
        // when the second runs: reg-n with 0560000002, then reg-r with 0560000001.
        const QString email = QStringLiteral("reg-%1@example.com").arg(referralSent ? "r" : "n");
        const auto sent = await(AuthRepository::sendOtp(email));
        QVERIFY(sent.has_value());
        const QString code = m_server.lastOtp(email);
        QVERIFY(!code.isEmpty());

        RegisterRequest r;
        r.name = QStringLiteral("طالب جديد");
        r.email = email;
        r.phone = referralSent ? QStringLiteral("0560000001") : QStringLiteral("0560000002");
        r.password = QStringLiteral("Passw0rd!");
        r.passwordConfirmation = QStringLiteral("Passw0rd!");
        r.code = code;
        r.referral = referral;
        const auto user = await(AuthRepository::registerUser(r));
        QVERIFY(user.has_value());
        QCOMPARE(user->email, email);
        QVERIFY(user->token && !user->token->isEmpty());

        const Json req = requestsTo(m_server, "POST", "auth/register").at(0);
        // An empty referral is left out of the body altogether, not sent as an empty field.
        QCOMPARE(formKeys(req).contains("referral"), referralSent);
        // Neither the device nor the mobile token was set on the request above, yet both are sent.
        QCOMPARE(formValue(req, "device_id"), AppConfiguration::xDevice());
        QCOMPARE(formValue(req, "mobile_token"), QStringLiteral("WINDOWS"));
    }

    void registerWithWrongCode()
    {
        const QString email = QStringLiteral("wrong-code@example.com");
        QVERIFY(await(AuthRepository::sendOtp(email)).has_value());
        RegisterRequest r;
        r.name = QStringLiteral("x");
        r.email = email;
        r.phone = QStringLiteral("0560000003");
        r.password = r.passwordConfirmation = QStringLiteral("Passw0rd!");
        // Chooses a code that cannot match: 000000, or 111111 if the server happened to issue
        // 000000.
        r.code = m_server.lastOtp(email) == QLatin1String("000000") ? QStringLiteral("111111")
                                                                    : QStringLiteral("000000");
        QVERIFY(!await(AuthRepository::registerUser(r)).has_value());
        // The refusal is shown to the user once, besides the empty result the caller gets.
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
    }

    void sendOtpWithoutCode()
    {
        // The reply reports success but carries a null code. The repository has to treat that as a
        // failure, since the caller takes a value to mean that a code was sent.
        m_server.setFault({ { "method", "POST" },
                            { "path", "auth/send-otp" },
                            { "times", 1 },
                            { "json", { { "status", true }, { "data", { { "code", nullptr } } } } } });
        QVERIFY(!await(AuthRepository::sendOtp(QStringLiteral("a@example.com"))).has_value());
    }

    // Three outcomes: true for a free value, false for one in use, and no value when the server
    // refuses to judge, as with the address without an at sign. Callers must not read the empty
    // case as "in use".
    void uniqueness_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("e-mail in use") << false << kStudent << std::optional<bool>(false);
        QTest::newRow("free e-mail") << false << QStringLiteral("free@example.com")
                                     << std::optional<bool>(true);
        QTest::newRow("phone in use") << true << QStringLiteral("0551234567") << std::optional<bool>(false);
        QTest::newRow("free phone") << true << QStringLiteral("0599999999") << std::optional<bool>(true);
        QTest::newRow("invalid e-mail: refused")
            << false << QStringLiteral("no-at-sign") << std::optional<bool>();
    }
    // One body serves both checks; the phone column picks which one runs.
    void uniqueness()
    {
        QFETCH(bool, phone);
        QFETCH(QString, value);
        QFETCH(std::optional<bool>, expected);
        const auto result = await(phone ? AuthRepository::checkPhoneUniqueness(value)
                                        : AuthRepository::checkEmailUniqueness(value));
        QCOMPARE(result, expected);
        // The overlay is shown once for each check, also when the server refuses the value.
        QCOMPARE(m_env.feedback.showCount, 1);
    }

    // Replies that report success but lack a real boolean: the key is missing, holds text, or the
    // data is a list where an object is expected.
    void uniquenessUnusableReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no is_unique") << QByteArray(R"({"status":true,"data":{}})");
        QTest::newRow("is_unique as text") << QByteArray(R"({"status":true,"data":{"is_unique":"yes"}})");
        QTest::newRow("data as list") << QByteArray(R"({"status":true,"data":[true]})");
    }
    // The address is free, so the true answer would be a value; an empty result shows that the odd
    // reply was read and turned down, without a guess in either direction.
    void uniquenessUnusableReplies()
    {
        QFETCH(QByteArray, reply);
        m_server.setFault({ { "method", "POST" },
                            { "path", "auth/email-uniqueness" },
                            { "times", 1 },
                            { "json", Json::parse(reply.constData()) } });
        QVERIFY(!await(AuthRepository::checkEmailUniqueness(QStringLiteral("free@example.com"))).has_value());
    }

    // Changes one account step by step: name and phone, then picture, then password. The steps
    // share the token from newAccount(), and reading the user back shows that the server kept the
    // changes.
    void profileUpdates()
    {
        QString email;
        QVERIFY(newAccount(&email));
        // Creating the account showed the overlay too; the counts below must start from zero.
        m_env.feedback.clear();

        const auto updated = await(
            AuthRepository::updateUserData(email, QStringLiteral("اسم جديد"), QStringLiteral("0561112223")));
        QVERIFY(updated.has_value());
        QVERIFY(updated->is_object());
        QCOMPARE(formKeys(requestsTo(m_server, "PUT", "auth/profile").at(0)),
                 QStringList({ "email", "name", "phone" }));
        QCOMPARE(m_env.feedback.showCount, 1); // every PUT shows the overlay

        auto user = await(AuthRepository::getUserData());
        QVERIFY(user.has_value());
        QCOMPARE(user->name, QStringLiteral("اسم جديد"));
        QCOMPARE(user->phone, QStringLiteral("0561112223"));
        QCOMPARE(m_env.feedback.showCount, 1); // a GET never does

        // The directory and the picture in it are removed when the test returns, so the upload has
        // to finish before that.
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("me.png"));
        // A small but real PNG, so the server receives an actual image file.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "PNG"));
        const auto reply = await(AuthRepository::updateProfileImage(picture));
        QVERIFY(reply.has_value());
        const Json files = requestsTo(m_server, "POST", "auth/profile-image").at(0)["files"];
        QCOMPARE(files.size(), std::size_t(1));
        // The first element of a logged file entry is the form field it was sent under.
        QCOMPARE(files[0][0], Json("profile"));
        user = await(AuthRepository::getUserData());
        QVERIFY(user && user->profile && !user->profile->isEmpty());

        // A wrong old password gives no value instead of a status code, and leaves the password as
        // it was, so the next call can still use it.
        QCOMPARE(await(AuthRepository::changProfilePassword("wrong-old", "Another#1", "Another#1")),
                 std::optional<int>());
        QCOMPARE(await(AuthRepository::changProfilePassword("Secret#123", "Another#1", "Another#1")),
                 std::optional<int>(200));
        // Index 1 is the successful change: the refused attempt before it was logged at 0.
        QCOMPARE(formKeys(requestsTo(m_server, "PUT", "auth/password").at(1)),
                 QStringList({ "old_password", "password", "password_confirmation" }));
    }

    // The sign-out is checked by its effect: a later request with the ended session is refused,
    // which empties the token and leads to /authScreen.
    void logoutEndsTheSession()
    {
        QVERIFY(newAccount());
        const auto response = await(AuthRepository::logout());
        QVERIFY(response.has_value());
        QVERIFY(!response->error);
        // The token is no longer accepted: the service signs the client out.
        QVERIFY(!await(AuthRepository::getUserData()).has_value());
        QVERIFY(Utiles::userToken.isEmpty());
        QCOMPARE(m_env.navigator.routeNames(), QStringList({ "/authScreen" }));
        // With no token left there is no session to end, so the call gives an empty result.
        QVERIFY(!await(AuthRepository::logout()).has_value());
    }

    // Deletion returns the status code on success and nothing otherwise. The address being free
    // again shows that the account is really gone.
    void deleteUser()
    {
        QString email;
        QVERIFY(newAccount(&email));
        QCOMPARE(await(AuthRepository::deleteUser()), std::optional<int>(200));
        QCOMPARE(requestsTo(m_server, "DELETE", "auth/delete-account").size(), std::size_t(1));
        QCOMPARE(await(AuthRepository::checkEmailUniqueness(email)), std::optional<bool>(true));
        // The repository leaves the token to its caller, so it is cleared by hand here. Without
        // one, a further deletion has to fail.
        Utiles::userToken.clear();
        QCOMPARE(await(AuthRepository::deleteUser()), std::optional<int>());
    }

    // Recovery works without a session: the code sent to the address stands in for the old
    // password.
    void forgetAndResetPassword()
    {
        QString email;
        QVERIFY(newAccount(&email));
        // newAccount() signed the user in; clearing the token makes the requests below go out as
        // from a signed-out client.
        Utiles::userToken.clear();

        QVERIFY(!await(AuthRepository::forgetPassword(QStringLiteral("unknown@example.com"))).has_value());
        QCOMPARE(await(AuthRepository::forgetPassword(email)),
                 std::optional<QString>(QStringLiteral("sent")));

        ForgetPassRequest r;
        r.email = email;
        // Has to be read after forgetPassword(), since the code from the sign-up was issued
        // earlier for the same address.
        r.code = m_server.lastOtp(email);
        r.password = r.passwordConfirmation = QStringLiteral("NewSecret#9");
        const auto user = await(AuthRepository::restPassword(r));
        QVERIFY(user.has_value());
        QCOMPARE(user->email, email); // read from the whole body
        QCOMPARE(formKeys(requestsTo(m_server, "POST", "auth/reset-password").at(0)),
                 QStringList({ "email", "password", "password_confirmation", "code" }));

        // Both passwords are tried, because the new one working would not show that the old one
        // stopped. The device is the one used at sign-up, so the device limit plays no part.
        auto old = await(AuthRepository::login(AppConfiguration::xDevice(), email, "WINDOWS", "Secret#123"));
        QVERIFY(std::holds_alternative<std::monostate>(old));
        auto fresh
            = await(AuthRepository::login(AppConfiguration::xDevice(), email, "WINDOWS", "NewSecret#9"));
        QVERIFY(std::holds_alternative<AuthModel>(fresh));
    }
};

// No window system is needed: QImage, used for the test picture, works without a GUI application
// object.
QTEST_GUILESS_MAIN(TestAuthRepository)
#include "tst_auth_repository.moc"
