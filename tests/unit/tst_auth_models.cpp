/*
 * Checks the JSON of the account data: AuthModel is read and written, RegisterRequest and
 * ForgetPassRequest are written only. Key order is part of the check, which works because
 * ordered_json keeps the order of insertion. The cache is opened in a temporary directory before
 * the first test and closed after the last. The registration tests call useDevice before toJson,
 * since the device identifier comes from the shared AppConfiguration and not from the request.
 */
#include "configration.h"
#include "data/sources/local/cache_helper.h"
#include "domain/models/auth/auth_model.h"
#include "domain/requests/forget_pass_request.h"
#include "domain/requests/register_request.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QTemporaryDir>
#include <QTest>

namespace {
ordered_json parse(const char* text)
{
    return ordered_json::parse(text);
}

// Lists the keys as they were inserted, so comparing two lists checks the names and their order at
// once.
QStringList keysOf(const ordered_json& o)
{
    QStringList keys;
    for (const auto& [key, value] : o.items())
        keys << QString::fromStdString(key);
    return keys;
}
} // namespace

class TestAuthModels : public QObject
{
    Q_OBJECT

private:
    // Removed together with the test object, which is after cleanupTestCase has closed the cache.
    QTemporaryDir m_dir;

    // Starts from a clean configuration, so nothing from an earlier row remains. The identifier is
    // set last, after the reset and the new options, so neither can replace it.
    void useDevice(const QString& id)
    {
        AppConfiguration::reset();
        AppConfiguration::StartOptions o;
        o.dataDir = m_dir.path();
        AppConfiguration::apply(o);
        AppConfiguration::setXDevice(id);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(CacheHelper::init(m_dir.path()));
    }
    void cleanupTestCase() { CacheHelper::close(); }

    // Fills each field and adds an unknown key, which reading has to ignore.
    void authModelFull()
    {
        // Built in code: moc cannot read multi-line raw strings.
        const ordered_json full
            = { { "id", "17" },           { "name", "سارة" },
                { "email", "s@x.io" },    { "phone", "0512345678" },
                { "device", "dev-1" },    { "profile", "https://h/p.png" },
                { "token", "tok" },       { "referral_code", "R1" },
                { "referrals_count", 3 }, { "referral_link", "https://h/user_referral/R1" },
                { "extra", true } };
        const auto m = AuthModel::fromJson(full);
        QCOMPARE(m.id, QStringLiteral("17"));
        QCOMPARE(m.name, QStringLiteral("سارة"));
        QCOMPARE(m.email, QStringLiteral("s@x.io"));
        QCOMPARE(m.phone, QStringLiteral("0512345678"));
        QCOMPARE(m.device, QStringLiteral("dev-1"));
        QCOMPARE(m.profile, QStringLiteral("https://h/p.png"));
        QCOMPARE(m.token, QStringLiteral("tok"));
        QCOMPARE(m.referralCode, QStringLiteral("R1"));
        QCOMPARE(m.referralsCount, std::int64_t(3));
        QCOMPARE(m.referralLink, QStringLiteral("https://h/user_referral/R1"));

        const ordered_json back = m.toJson();
        // The unknown key is gone, and the ten known ones come in the model's own order.
        QCOMPARE(keysOf(back),
                 QStringList({ "id", "name", "email", "phone", "device", "profile", "token", "referral_code",
                               "referrals_count", "referral_link" }));
        QCOMPARE(back["referrals_count"], ordered_json(3));
        // Reading back what was written must give an equal model, so no field is lost on the way.
        QCOMPARE(AuthModel::fromJson(back), m);
    }

    void authModelAbsentAndNull()
    {
        // One key is null and the others but id are absent; both cases read as an empty optional.
        const auto m = AuthModel::fromJson(parse(R"({"id": "5", "name": null})"));
        QCOMPARE(m.id, QStringLiteral("5"));
        QVERIFY(!m.name);
        QVERIFY(!m.referralsCount);
        const ordered_json back = m.toJson();
        // Writing does not leave out empty fields: the ten keys are there, nine of them null.
        QCOMPARE(back.size(), std::size_t(10));
        QVERIFY(back["referrals_count"].is_null());
        QVERIFY(back["name"].is_null());
        QVERIFY(back.contains("referral_link") && back["referral_link"].is_null());
    }

    void authModelEmpty()
    {
        const AuthModel empty;
        const ordered_json j = empty.toJson();
        QCOMPARE(j.size(), std::size_t(10));
        // The key is passed as the message, so a failure tells which field was not null.
        for (const auto& [key, value] : j.items())
            QVERIFY2(value.is_null(), key.c_str());
        QCOMPARE(AuthModel::fromJson(ordered_json::object()), empty);
    }

    // Values are not converted: the number 17 does not become a text, the text 3 does not become a
    // count, and 3.5 is not cut to 3. The last two rows fail earlier, since the body itself is not
    // an object.
    void authModelWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("id as number") << QByteArray(R"({"id": 17})");
        QTest::newRow("token as object") << QByteArray(R"({"token": {"a": 1}})");
        QTest::newRow("referrals_count as text") << QByteArray(R"({"referrals_count": "3"})");
        QTest::newRow("referrals_count as decimal") << QByteArray(R"({"referrals_count": 3.5})");
        QTest::newRow("phone as boolean") << QByteArray(R"({"phone": false})");
        QTest::newRow("not an object") << QByteArray(R"([1, 2])");
        QTest::newRow("a text") << QByteArray(R"("user")");
    }
    void authModelWrongTypes()
    {
        QFETCH(QByteArray, body);
        // Parsed outside the macro, so the expected exception can come from fromJson alone.
        const ordered_json j = ordered_json::parse(body.constData());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, AuthModel::fromJson(j));
    }

    void registerRequestJson_data()
    {
        QTest::addColumn<std::optional<QString>>("referral");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("keys");
        // The keys common to the rows, in the order they are written; referral and device_id
        // follow at the end.
        const QStringList base { "password", "mobile_token",          "name", "email",
                                 "phone",    "password_confirmation", "code" };
        QTest::newRow("no referral") << std::optional<QString>() << QStringLiteral("D1")
                                     << (QStringList(base) << "device_id");
        // An empty referral counts as none, and its key is left out.
        QTest::newRow("empty referral") << std::optional<QString>(QString()) << QStringLiteral("D1")
                                        << (QStringList(base) << "device_id");
        QTest::newRow("referral") << std::optional<QString>(QStringLiteral("R9")) << QStringLiteral("D1")
                                  << (QStringList(base) << "referral"
                                                        << "device_id");
        // The device identifier is treated differently from the referral: its key is written even
        // when the text is empty.
        QTest::newRow("empty device id still sent")
            << std::optional<QString>(QStringLiteral("R9")) << QString()
            << (QStringList(base) << "referral"
                                  << "device_id");
    }
    void registerRequestJson()
    {
        QFETCH(std::optional<QString>, referral);
        QFETCH(QString, device);
        QFETCH(QStringList, keys);
        useDevice(device);
        RegisterRequest r;
        r.password = "secret123";
        r.name = "Ali";
        r.email = "a@b.cd";
        r.phone = "0512345678";
        r.passwordConfirmation = "secret123";
        r.code = "1234";
        r.referral = referral;
        const ordered_json j = r.toJson();
        // Comes before the lookups below: on a const object operator[] needs an existing key, and
        // a failed comparison ends the test here.
        QCOMPARE(keysOf(j), keys);
        QCOMPARE(j["mobile_token"], ordered_json("WINDOWS"));
        QCOMPARE(j["device_id"], ordered_json(device.toStdString()));
        QCOMPARE(j["code"], ordered_json("1234"));
        // The same condition decides whether toJson writes the key, so it is read just where it
        // exists.
        if (referral && !referral->isEmpty())
            QCOMPARE(j["referral"], ordered_json(referral->toStdString()));
    }

    // Shows that fields left unset are omitted and not written as null, unlike in AuthModel.
    void registerRequestEmpty()
    {
        useDevice(QStringLiteral("D2"));
        const ordered_json j = RegisterRequest {}.toJson();
        // Only the fixed mobile token and the device identifier.
        QCOMPARE(keysOf(j), QStringList({ "mobile_token", "device_id" }));
        QCOMPARE(j["device_id"], ordered_json("D2"));
    }

    void forgetPassRequestJson_data()
    {
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("only e-mail") << false << false << QStringList({ "email" });
        QTest::newRow("e-mail and code") << false << true << QStringList({ "email", "code" });
        // The code comes last although the test sets it before the password: the order belongs to
        // toJson, not to the assignments.
        QTest::newRow("everything") << true << true
                                    << QStringList({ "email", "password", "password_confirmation", "code" });
    }
    void forgetPassRequestJson()
    {
        QFETCH(bool, withPassword);
        QFETCH(bool, withCode);
        QFETCH(QStringList, keys);
        ForgetPassRequest r;
        r.email = "a@b.cd";
        if (withCode)
            r.code = "0000";
        // Password and confirmation are set as a pair, and no row has one without the other.
        if (withPassword) {
            r.password = "p";
            r.passwordConfirmation = "p";
        }
        const ordered_json j = r.toJson();
        QCOMPARE(keysOf(j), keys);
        QCOMPARE(j["email"], ordered_json("a@b.cd"));
        // Nothing is fixed in this request, so an empty one writes no keys, whereas an empty
        // registration still has two.
        QVERIFY(ForgetPassRequest {}.toJson().empty());
    }
};

QTEST_GUILESS_MAIN(TestAuthModels)
#include "tst_auth_models.moc"
