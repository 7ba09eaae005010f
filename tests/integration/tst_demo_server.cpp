// The demo academy server over real loopback sockets: the documented reply forms, paging, the
// account flows and every kind of injected fault that the client's failure paths rely on.
#include "configration.h"
#include "platform/updater/appcast.h"
#include "platform/updater/update_signature.h"
#include "support/demo_server.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

using json = nlohmann::json;
using Fields = QList<QPair<QString, QString>>;
using Headers = QList<QPair<QByteArray, QByteArray>>;

namespace {

// One finished exchange, copied out of the network reply so that it stays usable after the reply
// is deleted. Tests read status first and then data. An empty body fails to parse as JSON, so it
// leaves data null just as plain text does.
struct HttpResult
{
    int status = 0; // 0: no HTTP response at all
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    json data; // null when the body is not JSON

    // Both conditions are needed. Qt also sets error for an HTTP refusal, so a 404 or 500 reply
    // has an error together with its status. With error alone, such a reply would count as a
    // broken connection.
    bool transportFailed() const { return status == 0 && error != QNetworkReply::NoError; }
};

QByteArray formEncode(const Fields& fields)
{
    QByteArray out;
    for (const auto& [key, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// The JSON library takes std::string and expects UTF-8, which is what toStdString yields.
// Comparisons and JSON pointers built from a QString go through here.
std::string str(const QString& text)
{
    return text.toStdString();
}

} // namespace

// One server process serves the whole run, and Qt Test calls the slots in the order they are
// declared. init() clears faults, the request log and settings, but not devices or accounts. A
// test that signs up therefore uses an e-mail and phone number of its own, and a test that
// registers a device picks its own vendor id. Reusing one would meet what an earlier test left
// behind.
class TestDemoServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void settingsAndFeatureSwitch();
    void teamHeaderIsChecked_data();
    void teamHeaderIsChecked();
    void deviceRegistration();
    void coursePaging_data();
    void coursePaging();
    void courseRecordTypes();
    void instructorFilter();
    void courseDetailsAndUnknownCourse();
    void faultKinds_data();
    void faultKinds();
    void droppedConnectionIsATransportError();
    void faultCountAndMethod();
    void requestLogKeepsOrder();
    void signUpSignInAndOut();
    void wrongPasswordIsRefused();
    void expiredTokensAreUnauthenticated();
    void deviceLimitAnswers202();
    void mediaAndAppcast();
    void updatePackages();
    void crashReports();
    void lessonAccess();
    void contentPages_data();
    void contentPages();
    void stateSurvivesRestart();
    void purchaseThroughPaymentPage();
    void examIsScoredOnce();
    void controlsAnswerOnlyWithTheSecret_data();
    void controlsAnswerOnlyWithTheSecret();
    void requestLogKeepsNoCredentials();
    void routesOnThePathAsSent_data();
    void routesOnThePathAsSent();
    void largeBodiesAreRefused_data();
    void largeBodiesAreRefused();
    void ratingMustBeAFiniteNumber_data();
    void ratingMustBeAFiniteNumber();

private:
    HttpResult send(const QByteArray& verb, const QString& path, const Headers& headers = {},
                    const QByteArray& body = {}, QHttpMultiPart* multipart = nullptr, bool withTeam = true);
    HttpResult get(const QString& path, const Headers& headers = {}) { return send("GET", path, headers); }
    HttpResult post(const QString& path, const Fields& fields, const Headers& headers = {})
    {
        return send("POST", path, headers, formEncode(fields));
    }
    QString registerDevice(const QString& vendor);
    // Creates an account through the one-time code flow; yields its token.
    QString signUp(const QString& email, const QString& phone, const QString& device);

    DemoServer m_server;
    QNetworkAccessManager m_network;
    int m_accounts = 0;
};

void TestDemoServer::initTestCase()
{
    // The requests go straight to the loopback port, whatever proxy the application or the
    // environment has set.
    m_network.setProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.start());
    QVERIFY(m_server.port() > 0);
    QCOMPARE(m_server.apiBase(), QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_server.port()));
}

// Qt Test calls this before each row of a data-driven test as well. A failed QCOMPARE returns from
// the test at once, so a fault or changed setting can be left over, and it is dropped here and not
// at the end of the tests. Clearing the log also lets tests address its entries by position from
// 0.
void TestDemoServer::init()
{
    m_server.clearFaults();
    m_server.clearRequests();
    m_server.resetSettings();
}

void TestDemoServer::cleanupTestCase()
{
    m_server.stop();
    QVERIFY(!m_server.isRunning());
}

// Sends one request and blocks until it ends, so that the tests read as straight sequences. A
// multipart form takes precedence over body, and the call takes ownership of it. Failures come
// back inside the result; nothing is thrown or checked here.
HttpResult TestDemoServer::send(const QByteArray& verb, const QString& path, const Headers& headers,
                                const QByteArray& body, QHttpMultiPart* multipart, bool withTeam)
{
    // Full addresses, such as a payment link or a file under the server root, are used as they
    // are. Anything else is relative to the API base, so a relative path must not begin with
    // "http".
    const QString url = path.startsWith(QStringLiteral("http")) ? path : m_server.apiBase() + path;
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader("Accept", "application/json");
    if (withTeam)
        request.setRawHeader("X-Team", DemoServer::defaultTeam().toLatin1());
    // Set after the team header because setting a raw header replaces an earlier one of the same
    // name. A test can thus override the defaults above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = nullptr;
    if (multipart) {
        reply = m_network.sendCustomRequest(request, verb, multipart);
        // Qt reads the form while it is sending, so the form has to live as long as the reply. As
        // a child of the reply it is freed with it, and the caller must not delete it.
        multipart->setParent(reply);
    } else {
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = m_network.sendCustomRequest(request, verb, body);
    }
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(20000);
    // A reply that has already finished will not emit finished again. Entering the loop then would
    // only end when the 20 second timer fires.
    if (!reply->isFinished())
        loop.exec();
    HttpResult result;
    // The timer ended the loop. The error is set by hand because abort() would otherwise leave the
    // reply reporting a cancelled operation. Status stays 0, so transportFailed() is true for a
    // timeout too.
    if (!reply->isFinished()) {
        reply->abort();
        result.error = QNetworkReply::TimeoutError;
    } else {
        result.error = reply->error();
        // Without an HTTP response the attribute is an invalid variant and toInt() yields 0, which
        // is the value transportFailed() relies on.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        // The last argument turns parse exceptions off, because some replies are deliberately not
        // JSON. The parser then returns a "discarded" value, which is replaced by null so that
        // tests meet an ordinary JSON value.
        result.data = json::parse(result.body.toStdString(), nullptr, false);
        if (result.data.is_discarded())
            result.data = nullptr;
    }
    // Deletion waits for the event loop, as Qt asks for network replies, and takes a multipart
    // form with it.
    reply->deleteLater();
    return result;
}

// Registers a desktop device and yields the id the server gives it, or an empty string when the
// reply is not a 200 with a text id. Registering the same vendor again yields the same id, as
// deviceRegistration() checks, so two devices need two vendor names.
QString TestDemoServer::registerDevice(const QString& vendor)
{
    const HttpResult r = post(QStringLiteral("devices"),
                              { { "vendor_id", vendor },
                                { "os", "windows" },
                                { "device_type", "desktop" },
                                { "version", "1.0.0" },
                                { "mobile_token", "QPLMRTKVEZ" } });
    // The order matters: value() throws on anything but an object, and indexing a constant object
    // with a missing key is not allowed. The checks turn such replies into an empty id before the
    // access below.
    if (r.status != 200 || !r.data.is_object() || !r.data.value("id", json()).is_string())
        return {};
    return QString::fromStdString(r.data["id"].get<std::string>());
}

// Runs the two steps a new user takes, requesting a code and then registering with it. It yields
// an empty string if either step is not answered with 200, for example when the e-mail or phone is
// already taken. The password is fixed, and deviceLimitAnswers202() signs in with the same one.
// The device becomes the first one linked to the account.
QString TestDemoServer::signUp(const QString& email, const QString& phone, const QString& device)
{
    const Headers headers { { "X-Device", device.toLatin1() } };
    const HttpResult otp = post(QStringLiteral("auth/send-otp"), { { "email", email } }, headers);
    if (otp.status != 200)
        return {};
    // The code is asked from the server fixture, which stands in for the user's mailbox. It has to
    // be read after the send-otp request has been answered.
    const QString code = m_server.lastOtp(email);
    const HttpResult r = post(QStringLiteral("auth/register"),
                              { { "password", "secret-pass-1" },
                                { "mobile_token", "WINDOWS" },
                                { "name", "مستخدم تجريبي" },
                                { "email", email },
                                { "phone", phone },
                                { "password_confirmation", "secret-pass-1" },
                                { "code", code },
                                { "device_id", device } },
                              headers);
    if (r.status != 200)
        return {};
    return QString::fromStdString(r.data["data"]["token"].get<std::string>());
}

void TestDemoServer::settingsAndFeatureSwitch()
{
    const HttpResult settings = get(QStringLiteral("settings"));
    QCOMPARE(settings.status, 200);
    const json& s = settings.data["settings"];
    // These values are strings in JSON even where the name suggests another type, as with
    // is_bank_enabled. The key is passed as the failure message, so a failing run names the field.
    for (const char* key : { "phone", "version", "app_color", "is_bank_enabled", "bank_account_number",
                             "bank_account_name", "bank_name" })
        QVERIFY2(s.contains(key) && s[key].is_string(), key);
    QCOMPARE(s["app_color"], json("0xff016241"));

    QCOMPARE(get(QStringLiteral("is-enabled")).data, json({ { "is_enabled", true } }));

    // This is the default colour in its other spelling: 0xff016241 is 4278280769 in decimal. The
    // server passes the text on unchanged, so a client has to read both forms.
    m_server.setSettings({ { "app_color", "4278280769" }, { "is_enabled", false } });
    QCOMPARE(get(QStringLiteral("settings")).data["settings"]["app_color"], json("4278280769"));
    QCOMPARE(get(QStringLiteral("is-enabled")).data, json({ { "is_enabled", false } }));

    // A null setting removes the key from the reply instead of sending null. The answer stays a
    // 200 with an object, which is the case of a server that does not mention the switch.
    m_server.setSettings({ { "is_enabled", nullptr } });
    const HttpResult omitted = get(QStringLiteral("is-enabled"));
    QCOMPARE(omitted.status, 200);
    QVERIFY(omitted.data.is_object() && !omitted.data.contains("is_enabled"));

    // The reset restores the changed colour and also brings back the key that was left out.
    m_server.resetSettings();
    QCOMPARE(get(QStringLiteral("settings")).data["settings"]["app_color"], json("0xff016241"));
    QCOMPARE(get(QStringLiteral("is-enabled")).data, json({ { "is_enabled", true } }));
}

// The rows differ in what stands in X-Team: nothing, a well-formed id of another tenant, and the
// right id in upper case. The last one shows that the id is compared with regard to case.
void TestDemoServer::teamHeaderIsChecked_data()
{
    QTest::addColumn<QByteArray>("team");
    QTest::addColumn<bool>("send");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("other tenant") << QByteArray("00000000-0000-4000-8000-000000000000") << true;
    QTest::newRow("upper case") << DemoServer::defaultTeam().toUpper().toLatin1() << true;
}

void TestDemoServer::teamHeaderIsChecked()
{
    QFETCH(QByteArray, team);
    QFETCH(bool, send);
    const Headers headers = send ? Headers { { "X-Team", team } } : Headers {};
    // The fetched column named send hides the method, hence this->. The last argument turns off
    // the default team header, so the "missing" row really sends none.
    const HttpResult r = this->send("GET", QStringLiteral("home"), headers, {}, nullptr, false);
    QCOMPARE(r.status, 403);
    QCOMPARE(r.data, json({ { "status", false }, { "message", "Unknown team" } }));
}

void TestDemoServer::deviceRegistration()
{
    // The client registers with a multipart form whose nested map is flattened into a[b] names.
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const Fields fields { { "vendor_id", "vendor-multipart" },
                          { "os", "windows" },
                          { "device_type", "desktop" },
                          { "version", "1.0.0" },
                          { "mobile_token", "QPLMRTKVEZ" },
                          { "additional_data[deviceName]", "DESKTOP-01" },
                          { "additional_data[osVersion]", "Windows 10.0" } };
    // Each field becomes a part of its own, and the bracketed names are sent literally, for
    // example additional_data[osVersion]. The server has to accept them beside the plain fields.
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    const HttpResult first = send("POST", QStringLiteral("devices"), {}, {}, form);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.data["status"], json(true));
    QVERIFY(first.data["id"].is_string());
    const QString id = QString::fromStdString(first.data["id"].get<std::string>());
    QVERIFY(!id.isEmpty());

    // The helper sends the same vendor as a URL-encoded form. The equal id shows two things: both
    // encodings reach the same registration, and registering again does not create a second
    // device.
    QCOMPARE(registerDevice(QStringLiteral("vendor-multipart")), id);
    QVERIFY(registerDevice(QStringLiteral("vendor-other")) != id);

    // A missing required field is a validation error: 422, with the field's name as a key under
    // errors and a readable message beside it.
    const HttpResult missing = post(QStringLiteral("devices"), { { "os", "windows" } });
    QCOMPARE(missing.status, 422);
    QVERIFY(missing.data["errors"].contains("vendor_id"));
    QVERIFY(missing.data["message"].is_string());

    // A registered device is accepted in "X-Device"; an unknown one is refused everywhere.
    QCOMPARE(get(QStringLiteral("home"), { { "X-Device", id.toLatin1() } }).status, 200);
    const HttpResult unknown = get(QStringLiteral("home"), { { "X-Device", "not-a-device" } });
    QCOMPARE(unknown.status, 403);
    QCOMPARE(unknown.data["status"], json(false));
    QVERIFY(unknown.data["message"].is_string());
}

// The expected figures follow from 10 records to a page. 50 courses make 5 pages, and category 3
// with 5 courses makes 1. Changing the demo data means changing these rows.
void TestDemoServer::coursePaging_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("lastPage");
    QTest::newRow("first page") << "course?page=1" << 10 << 50 << 5;
    QTest::newRow("no page given") << "course" << 10 << 50 << 5;
    QTest::newRow("last page") << "course?page=5" << 10 << 50 << 5;
    // A page past the end is an ordinary 200 with an empty list. The total and last page still
    // describe the whole result, so a client can tell the end of a list from an empty one.
    QTest::newRow("past the end") << "course?page=6" << 0 << 50 << 5;
    QTest::newRow("category") << "course?page=1&category=3" << 5 << 5 << 1;
    QTest::newRow("category past the end") << "course?page=2&category=3" << 0 << 5 << 1;
    // The query is pasted into the URL as text, so the Arabic search word is percent-encoded here
    // first.
    QTest::newRow("arabic search") << "course?page=1&search="
            + QString::fromLatin1(QUrl::toPercentEncoding("الإنجليزية"))
                                   << 4 << 4 << 1;
    QTest::newRow("search and category")
        << "course?page=1&category=1&search=" + QString::fromLatin1(QUrl::toPercentEncoding("بايثون")) << 1
        << 1 << 1;
    // With no match the total is 0 but the last page is 1, not 0. A client that loads pages until
    // current equals last stops after the first.
    QTest::newRow("search without match") << "course?page=1&search=zzzz" << 0 << 0 << 1;
    // 13 featured courses fill one page of 10 and leave 3 for the second, so the last page is 2.
    QTest::newRow("featured") << "featured-courses?page=1" << 10 << 13 << 2;
    QTest::newRow("featured second page") << "featured-courses?page=2" << 3 << 13 << 2;
}

void TestDemoServer::coursePaging()
{
    QFETCH(QString, query);
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(int, lastPage);
    const HttpResult r = get(query);
    QCOMPARE(r.status, 200);
    QVERIFY(r.data["data"].is_array());
    QCOMPARE(int(r.data["data"].size()), count);
    const json& meta = r.data["meta"];
    QCOMPARE(meta["per_page"], json(10));
    QCOMPARE(meta["total"], json(total));
    QCOMPARE(meta["last_page"], json(lastPage));
    QVERIFY(meta["current_page"].is_number_integer());
    QVERIFY(meta["links"].is_array());
    for (const json& link : meta["links"])
        QVERIFY(link.contains("url") && link["label"].is_string() && link["active"].is_boolean());
    // from and to are positions counted from 1 over the whole result. On the second featured page,
    // with 3 records, from is (2 - 1) * 10 + 1 = 11 and to is 10 + 3 = 13. An empty page has no
    // first position, so from is null there.
    if (count > 0) {
        const int page = meta["current_page"].get<int>();
        QCOMPARE(meta["from"], json((page - 1) * 10 + 1));
        QCOMPARE(meta["to"], json((page - 1) * 10 + count));
    } else {
        QVERIFY(meta["from"].is_null());
    }
    // The four keys have to be present, but their values are not checked, since a first page has
    // no previous one to point to.
    for (const char* key : { "first", "last", "prev", "next" })
        QVERIFY2(r.data["links"].contains(key), key);
}

void TestDemoServer::courseRecordTypes()
{
    // Prices mix integers, decimals and zero; every other key has one JSON type.
    bool sawInteger = false, sawDecimal = false, sawFree = false;
    // Five pages of 10 cover the 50 courses, so the three price flags are gathered over the full
    // catalogue. One page alone need not show each kind of price.
    for (int page = 1; page <= 5; ++page) {
        const HttpResult r = get(QStringLiteral("course?page=%1").arg(page));
        QCOMPARE(r.status, 200);
        for (const json& c : r.data["data"]) {
            QVERIFY(c["id"].is_string());
            QVERIFY(c["title"].is_string() && c["description"].is_string());
            QVERIFY(c["cover_image"].is_string());
            // Covers are sent as paths without a host. The receiver has to put the server root in
            // front, as mediaAndAppcast() does.
            QVERIFY(!c["cover_image"].get<std::string>().starts_with("http"));
            QVERIFY(c["price"].is_number());
            sawInteger |= c["price"].is_number_integer() && c["price"].get<long>() > 0;
            sawDecimal |= c["price"].is_number_float();
            // JSON numbers compare by value, so a free course counts whether its price is written
            // 0 or 0.0. The integer flag above leaves zero out, which keeps the kinds apart.
            sawFree |= c["price"] == json(0);
            QVERIFY(c["hours"].is_number());
            QVERIFY(c["lessons_count"].is_number_integer());
            QVERIFY(c["comments_count"].is_number_integer());
            QVERIFY(c["is_enrolled"].is_boolean() && c["is_added_cart"].is_boolean());
            QVERIFY(c["rating"].is_number() && c["rate_avg"].is_number());
            QVERIFY(c["rate"]["one_stars_count"].is_number_integer());
            const json& in = c["instructor"];
            QVERIFY(in["id"].is_string() && in["name"].is_string() && in["image"].is_string());
            QVERIFY(in["courses_count"].is_number_integer() && in["students_count"].is_number_integer());
        }
    }
    QVERIFY(sawInteger);
    QVERIFY(sawDecimal);
    QVERIFY(sawFree);

    const HttpResult home = get(QStringLiteral("home"));
    QCOMPARE(home.status, 200);
    QCOMPARE(home.data["status"], json(true));
    QCOMPARE(int(home.data["courses"].size()), 10);
    QVERIFY(!home.data["featured_courses"].empty());
    QVERIFY(!home.data["instructors"].empty());
    QVERIFY(home.data["categories"].size() >= 8);
    int activeImages = 0, inactive = 0, videos = 0;
    for (const json& b : home.data["banners"]) {
        // The flag may arrive as the number 1 or as true. The JSON library does not treat the two
        // as equal, so both are tested.
        const bool active = b["is_active"] == json(1) || b["is_active"] == json(true);
        // A bool adds 0 or 1. An image counts here only while active, whereas the video is counted
        // whatever its flag says.
        activeImages += active && b["type"] == json("image");
        inactive += !active;
        videos += b["type"] == json("video");
    }
    QCOMPARE(activeImages, 3);
    QCOMPARE(inactive, 1);
    QCOMPARE(videos, 1);

    const HttpResult categories = get(QStringLiteral("categories"));
    for (const json& c : categories.data["data"])
        QVERIFY(c["id"].is_number_integer() && c["name"].is_string() && c["image_url"].is_string());
}

void TestDemoServer::instructorFilter()
{
    const HttpResult r = get(QStringLiteral("course?page=1&instructor_id=2"));
    QCOMPARE(r.status, 200);
    QVERIFY(!r.data["data"].empty());
    // Ids in course records are strings, so the comparison is with "2"; the number 2 would not be
    // equal.
    for (const json& c : r.data["data"])
        QCOMPARE(c["instructor"]["id"], json("2"));
    // An instructor nobody has heard of is a filter without matches, not an error: the list is
    // empty.
    QCOMPARE(get(QStringLiteral("course?page=1&instructor_id=999")).data["data"].size(), size_t(0));
}

void TestDemoServer::courseDetailsAndUnknownCourse()
{
    const HttpResult r = get(QStringLiteral("course/1"));
    QCOMPARE(r.status, 200);
    const json& course = r.data["data"];
    QCOMPARE(course["id"], json("1"));
    QVERIFY(!course["sections"].empty());
    // Counted over the sections and then compared with lessons_count, so the figure shown on a
    // course card agrees with what its page lists.
    int lessons = 0;
    for (const json& section : course["sections"]) {
        QVERIFY(section["title"].is_string() && section["sort"].is_number_integer());
        for (const json& lesson : section["lessons"]) {
            QVERIFY(lesson["id"].is_string() && lesson["time"].is_string());
            QVERIFY(lesson["is_free"].is_boolean());
            ++lessons;
        }
    }
    QCOMPARE(course["lessons_count"], json(lessons));

    const HttpResult unknown = get(QStringLiteral("course/does-not-exist"));
    QCOMPARE(unknown.status, 404);
    QVERIFY(unknown.data["message"].is_string());

    // A path without a route gives a body with message and nothing else. The comparison is with
    // the whole object, so an added key such as status would fail it.
    const HttpResult nowhere = get(QStringLiteral("no/such/endpoint"));
    QCOMPARE(nowhere.status, 404);
    QCOMPARE(nowhere.data, json({ { "message", "Not found" } }));
}

// Each row sets one fault on "settings" and names the status and content it leads to. Rows compare
// either the exact raw body or one value inside the JSON. A row with neither expects an empty
// body.
void TestDemoServer::faultKinds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // expected raw body; empty: see `check`
    QTest::addColumn<QString>("check"); // a JSON pointer and value the reply must hold

    // A fault that names only a status keeps the regular reply. The client then sees a 500 with a
    // well-formed body, unlike the next row, where the body is gone too.
    QTest::newRow("status only keeps the body")
        << R"({"path": "settings", "status": 500})" << 500 << QByteArray() << R"(/settings/version="1.0.0")";
    QTest::newRow("empty body") << R"({"path": "settings", "status": 500, "empty": true})" << 500
                                << QByteArray() << QString();
    QTest::newRow("raw text") << R"({"path": "settings", "body": "{not json"})" << 200
                              << QByteArray("{not json") << QString();
    QTest::newRow("json business refusal")
        << R"({"path": "settings", "json": {"status": false, "message": "معطل"}})" << 200 << QByteArray()
        << R"(/status=false)";
    QTest::newRow("unauthenticated")
        << R"({"path": "settings", "status": 401, "json": {"message": "Unauthenticated."}})" << 401
        << QByteArray() << R"(/message="Unauthenticated.")";
    QTest::newRow("wrongly typed value")
        << R"({"path": "settings", "patch": [{"pointer": "/settings/app_color", "value": 42}]})" << 200
        << QByteArray() << R"(/settings/app_color=42)";
    QTest::newRow("removed key") << R"({"path": "settings", "remove": ["/settings/version"]})" << 200
                                 << QByteArray() << R"(/settings/phone="+966551234567")";
    QTest::newRow("delayed") << R"({"path": "settings", "delay_ms": 50})" << 200 << QByteArray()
                             << R"(/settings/version="1.0.0")";
    // A trailing "*" matches by prefix, so "sett*" catches settings.
    QTest::newRow("prefix") << R"({"path": "sett*", "status": 503, "empty": true})" << 503 << QByteArray()
                            << QString();
    // The size counts the whole body: 9 characters for {"data":" and 2 for the closing quote and
    // brace leave 9 of the 20 for the filling.
    QTest::newRow("a body of a given size") << R"({"path": "settings", "body_bytes": 20})" << 200
                                            << QByteArray(R"({"data":"xxxxxxxxx"})") << QString();
    // nest wraps the JSON in that many arrays, here 3. Larger values give deeply nested input for
    // a parser.
    QTest::newRow("nested") << R"({"path": "settings", "json": {"a": 1}, "nest": 3})" << 200
                            << QByteArray(R"([[[{"a":1}]]])") << QString();
}

void TestDemoServer::faultKinds()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, check);
    m_server.setFault(json::parse(str(fault)));
    const HttpResult r = get(QStringLiteral("settings"));
    QCOMPARE(r.status, status);
    if (!body.isEmpty())
        QCOMPARE(r.body, body);
    if (check.isEmpty() && body.isEmpty())
        QVERIFY(r.body.isEmpty());
    if (!check.isEmpty()) {
        // The check is split at its first "=". /settings/app_color=42 gives the pointer
        // /settings/app_color and the JSON value 42, so text values carry their own quotes. A
        // pointer must not contain "=".
        const qsizetype eq = check.indexOf(QLatin1Char('='));
        const json::json_pointer pointer(str(check.left(eq)));
        // Looking up a missing pointer in constant JSON throws. Testing for it first makes that an
        // ordinary test failure.
        QVERIFY(r.data.contains(pointer));
        QCOMPARE(r.data[pointer], json::parse(str(check.mid(eq + 1))));
    }
    // The row's own check shows that a neighbouring key survived; this one shows that the named
    // key is gone. It is recognised by the word "remove" in the fault text, so other rows must not
    // contain that word.
    if (fault.contains(QStringLiteral("remove")))
        QVERIFY(!r.data["settings"].contains("version"));
}

void TestDemoServer::droppedConnectionIsATransportError()
{
    m_server.setFault({ { "path", "home" }, { "drop", true } });
    const HttpResult r = get(QStringLiteral("home"));
    QVERIFY(r.transportFailed());
    QVERIFY(r.body.isEmpty());
    // The fault has no times limit, so the test lifts it by hand before expecting home to answer
    // again.
    m_server.clearFaults();
    QCOMPARE(get(QStringLiteral("home")).status, 200);
}

void TestDemoServer::faultCountAndMethod()
{
    m_server.setFault({ { "method", "POST" },
                        { "path", "auth/email-uniqueness" },
                        { "times", 1 },
                        { "status", 500 },
                        { "empty", true } });
    // Both faults are in force together and are told apart by method and path. The pattern course*
    // covers course/1 and the course list, and its limit of 2 is shared between them. The first
    // two requests fail with 502 and the third is answered normally.
    m_server.setFault(
        { { "method", "GET" }, { "path", "course*" }, { "times", 2 }, { "status", 502 }, { "empty", true } });
    QCOMPARE(get(QStringLiteral("course/1")).status, 502);
    QCOMPARE(get(QStringLiteral("course?page=1")).status, 502);
    QCOMPARE(get(QStringLiteral("course?page=1")).status, 200);
    // A fault for POST leaves GET alone; it is used up after one request.
    QCOMPARE(get(QStringLiteral("settings")).status, 200);
    QCOMPARE(post(QStringLiteral("auth/email-uniqueness"), { { "email", "a@b.co" } }).status, 500);
    const HttpResult again = post(QStringLiteral("auth/email-uniqueness"), { { "email", "a@b.co" } });
    QCOMPARE(again.status, 200);
    QCOMPARE(again.data["data"]["is_unique"], json(true));
}

void TestDemoServer::requestLogKeepsOrder()
{
    get(QStringLiteral("course?page=2&search=%D8%A8&category=4"), { { "Authorization", "Bearer " } });
    // The field b is sent before a on purpose. A log that sorted its fields or kept them in a map
    // would return them in another order.
    post(QStringLiteral("auth/email-uniqueness"),
         { { "email", "student@darvel.academy" }, { "b", "2" }, { "a", "1" } });
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"vendor_id\""));
    text.setBody("log-vendor");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"profile\"; filename=\"me.png\""));
    file.setBody(QByteArray(123, 'x'));
    form->append(text);
    form->append(file);
    send("POST", QStringLiteral("devices"), {}, {}, form);

    // Reading the log adds no entry to it, so just the three requests above are there, oldest
    // first.
    const json log = m_server.requests();
    QVERIFY(log.is_array());
    QCOMPARE(int(log.size()), 3);
    QCOMPARE(log[0]["method"], json("GET"));
    QCOMPARE(log[0]["path"], json("course"));
    // Query pairs are logged decoded, with %D8%A8 as the Arabic letter, and their values stay text
    // even when they are numbers.
    QCOMPARE(log[0]["query"], json::parse(R"([["page", "2"], ["search", "ب"], ["category", "4"]])"));
    QCOMPARE(log[0]["headers"]["X-Team"], json(str(DemoServer::defaultTeam())));
    // An empty bearer token was sent as "Bearer " with a space at the end; the log shows it
    // without the space.
    QCOMPARE(log[0]["headers"]["Authorization"], json("Bearer"));
    QCOMPARE(log[1]["form"], json::parse(R"([["email", "student@darvel.academy"], ["b", "2"], ["a", "1"]])"));
    QCOMPARE(log[2]["form"], json::parse(R"([["vendor_id", "log-vendor"]])"));
    // An uploaded file is logged apart from the form fields, by field name, file name and size in
    // bytes. Its content is not kept.
    QCOMPARE(log[2]["files"], json::parse(R"([["profile", "me.png", 123]])"));

    m_server.clearRequests();
    QCOMPARE(m_server.requests(), json::array());
}

void TestDemoServer::signUpSignInAndOut()
{
    const QString device = registerDevice(QStringLiteral("vendor-signup"));
    QVERIFY(!device.isEmpty());
    const Headers withDevice { { "X-Device", device.toLatin1() } };
    const QString email = QStringLiteral("flow@example.com");

    QCOMPARE(post(QStringLiteral("auth/email-uniqueness"), { { "email", email } }).data["data"]["is_unique"],
             json(true));
    const HttpResult otp = post(QStringLiteral("auth/send-otp"), { { "email", email } }, withDevice);
    QCOMPARE(otp.status, 200);
    QCOMPARE(otp.data["data"]["code"], json("sent"));
    const QString code = m_server.lastOtp(email);
    QCOMPARE(code.size(), 6);

    // The first attempt needs a code that is certain to be wrong. It is 000000, unless that
    // happens to be the real one, in which case 111111 is used. Otherwise the test would fail by
    // chance about once in many runs.
    Fields form { { "password", "secret-pass-1" },
                  { "mobile_token", "WINDOWS" },
                  { "name", "سارة" },
                  { "email", email },
                  { "phone", "0509990001" },
                  { "password_confirmation", "secret-pass-1" },
                  { "code",
                    code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000") },
                  { "device_id", device } };
    const HttpResult wrongCode = post(QStringLiteral("auth/register"), form, withDevice);
    QCOMPARE(wrongCode.status, 422);
    QVERIFY(wrongCode.data["errors"].contains("code"));

    // Index 6 is the code pair in the list above, so a field added before it moves the index. The
    // wrong attempt has not used up the code: the right one still works afterwards.
    form[6].second = code;
    const HttpResult created = post(QStringLiteral("auth/register"), form, withDevice);
    QCOMPARE(created.status, 200);
    const json& user = created.data["data"];
    QVERIFY(user["id"].is_string());
    QCOMPARE(user["email"], json(str(email)));
    QCOMPARE(user["device"], json(str(device)));
    QVERIFY(user["referrals_count"].is_number_integer());
    QVERIFY(user["referral_code"].is_string() && user["referral_link"].is_string());
    QVERIFY(user["token"].is_string());

    // The code is spent, and the e-mail and phone are now taken.
    QCOMPARE(post(QStringLiteral("auth/register"), form, withDevice).status, 422);
    QCOMPARE(post(QStringLiteral("auth/email-uniqueness"), { { "email", email } }).data["data"]["is_unique"],
             json(false));
    QCOMPARE(post(QStringLiteral("auth/phone-uniqueness"), { { "phone", "0509990001" } })
                 .data["data"]["is_unique"],
             json(false));

    const HttpResult login = post(QStringLiteral("auth/login"),
                                  { { "email", email },
                                    { "password", "secret-pass-1" },
                                    { "mobile_token", "WINDOWS" },
                                    { "device_id", device } },
                                  withDevice);
    QCOMPARE(login.status, 200);
    const QByteArray bearer
        = "Bearer " + QByteArray::fromStdString(login.data["data"]["token"].get<std::string>());

    const HttpResult me = get(QStringLiteral("auth/user-data"), { { "Authorization", bearer } });
    QCOMPARE(me.status, 200);
    QCOMPARE(me.data["data"]["email"], json(str(email)));
    QCOMPARE(me.data["data"]["name"], json("سارة"));

    // Logging out needs just the bearer header, without a body. It ends this token on the server,
    // so the same header that worked a moment ago is answered with 401 below.
    QCOMPARE(send("POST", QStringLiteral("auth/logout"), { { "Authorization", bearer } }).status, 200);
    const HttpResult after = get(QStringLiteral("auth/user-data"), { { "Authorization", bearer } });
    QCOMPARE(after.status, 401);
    QCOMPARE(after.data, json({ { "message", "Unauthenticated." } }));
}

void TestDemoServer::wrongPasswordIsRefused()
{
    const QString device = registerDevice(QStringLiteral("vendor-wrong-password"));
    const HttpResult r = post(QStringLiteral("auth/login"),
                              { { "email", "student@darvel.academy" },
                                { "password", "not-the-password" },
                                { "mobile_token", "WINDOWS" },
                                { "device_id", device } },
                              { { "X-Device", device.toLatin1() } });
    QCOMPARE(r.status, 422);
    QCOMPARE(r.data["status"], json(false));
    // The message covers the e-mail and the password together, so it does not tell which of them
    // was wrong. The missing data object means that no token comes with the refusal.
    QCOMPARE(r.data["message"], json("البريد الإلكتروني أو كلمة المرور غير صحيحة"));
    QVERIFY(!r.data.contains("data"));
}

void TestDemoServer::expiredTokensAreUnauthenticated()
{
    const QString device = registerDevice(QStringLiteral("vendor-expiry"));
    const QString token = signUp(QStringLiteral("expiry@example.com"), QStringLiteral("0509990002"), device);
    QVERIFY(!token.isEmpty());
    const Headers auth { { "Authorization", "Bearer " + token.toLatin1() } };
    QCOMPARE(get(QStringLiteral("auth/user-data"), auth).status, 200);
    // A signed-in user is personalised on public lists too; a guest is not.
    QCOMPARE(get(QStringLiteral("course?page=1"), auth).status, 200);

    // The client still holds an unchanged token; only the server's view of it changes. This is how
    // tests reach the expired state without waiting.
    m_server.expireTokens();
    const HttpResult r = get(QStringLiteral("auth/user-data"), auth);
    QCOMPARE(r.status, 401);
    QVERIFY(QString::fromStdString(r.data["message"].get<std::string>())
                .contains(QStringLiteral("Unauthenticated")));
    // Public endpoints still answer with an expired token, as for a guest.
    QCOMPARE(get(QStringLiteral("home"), auth).status, 200);
}

void TestDemoServer::deviceLimitAnswers202()
{
    const QString first = registerDevice(QStringLiteral("vendor-limit-1"));
    const QString second = registerDevice(QStringLiteral("vendor-limit-2"));
    const QString third = registerDevice(QStringLiteral("vendor-limit-3"));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());
    const QString email = QStringLiteral("limit@example.com");
    QVERIFY(!signUp(email, QStringLiteral("0509990003"), first).isEmpty());

    // Signs the same account in from a given device. The body and the X-Device header name the
    // same device.
    auto login = [&](const QString& device) {
        return post(QStringLiteral("auth/login"),
                    { { "email", email },
                      { "password", "secret-pass-1" },
                      { "mobile_token", "WINDOWS" },
                      { "device_id", device } },
                    { { "X-Device", device.toLatin1() } });
    };
    QCOMPARE(login(second).status, 200);
    const HttpResult refused = login(third);
    // An account may have two devices. Signing up linked the first and the login above the second,
    // so the third is turned away. The refusal is a 202 with status true, so neither value tells
    // it from a success. What does is the missing data object, and with it the missing token.
    QCOMPARE(refused.status, 202);
    QCOMPARE(refused.data["status"], json(true));
    QCOMPARE(refused.data["device"], json(str(third)));
    QVERIFY(refused.data["message"].is_string());
    QVERIFY(!refused.data.contains("data"));
    // Devices already linked to the account still sign in.
    QCOMPARE(login(first).status, 200);

    // Freeing a slot from a signed-in device lets the third one in.
    const HttpResult fromFirst = login(first);
    const QByteArray bearer
        = "Bearer " + QByteArray::fromStdString(fromFirst.data["data"]["token"].get<std::string>());
    // The header names the first device as the one making the request. That is why exactly one
    // entry in the list is marked current.
    const Headers auth { { "Authorization", bearer }, { "X-Device", first.toLatin1() } };
    const HttpResult devices = get(QStringLiteral("devices"), auth);
    QCOMPARE(devices.status, 200);
    QCOMPARE(int(devices.data["data"].size()), 2);
    int current = 0;
    for (const json& d : devices.data["data"])
        current += d["is_current"] == json(true);
    QCOMPARE(current, 1);
    // The device in use cannot be removed and gives 422. Removing the other one succeeds, which
    // brings the account from two devices to one and leaves room for the third.
    QCOMPARE(send("DELETE", QStringLiteral("devices/") + first, auth).status, 422);
    QCOMPARE(send("DELETE", QStringLiteral("devices/") + second, auth).status, 200);
    QCOMPARE(login(third).status, 200);
}

void TestDemoServer::mediaAndAppcast()
{
    const HttpResult course = get(QStringLiteral("course/3"));
    const QString cover = QString::fromStdString(course.data["data"]["cover_image"].get<std::string>());
    // Pictures and the update feed lie under the server root, outside the API, and are fetched
    // without the team header.
    const HttpResult picture = send("GET", m_server.root() + cover, {}, {}, nullptr, false);
    QCOMPARE(picture.status, 200);
    // These are the eight bytes a PNG file begins with. They show that real image data came back
    // and not an error page with status 200.
    QVERIFY(picture.body.startsWith("\x89PNG\r\n\x1a\n"));

    const HttpResult feed
        = send("GET", m_server.root() + QStringLiteral("appcast.xml"), {}, {}, nullptr, false);
    QCOMPARE(feed.status, 200);
    QVERIFY(feed.body.contains("<enclosure"));
    QVERIFY(feed.body.contains("sparkle:edSignature="));
    QVERIFY(feed.body.contains("<sparkle:version>1.1.0</sparkle:version>"));

    const HttpResult missing
        = send("GET", m_server.root() + QStringLiteral("uploads/nothing/here.png"), {}, {}, nullptr, false);
    QCOMPARE(missing.status, 404);
}

void TestDemoServer::updatePackages()
{
    const HttpResult feed
        = send("GET", m_server.root() + QStringLiteral("appcast.xml"), {}, {}, nullptr, false);
    const auto items = Appcast::parse(feed.body);
    QVERIFY(items);
    QCOMPARE(items->size(), size_t(2));
    // The public key is chosen by the address updates come from, so the demo server's packages are
    // checked against the key configured for that address.
    const QString demoKey = AppConfiguration::updatePublicKey(QUrl(m_server.root()));
    for (const AppcastItem& item : *items) {
        const HttpResult whole = send("GET", item.downloadUrl.toString(), {}, {}, nullptr, false);
        QCOMPARE(whole.status, 200);
        // The length in the feed has to match even for the altered package. Its mismatch therefore
        // comes from changed content and not from a cut-off download.
        QCOMPARE(whole.body.size(), item.length);
        // 1.1.0 is as signed; 1.2.0 was altered after signing.
        QCOMPARE(UpdateSignature::verify(whole.body, item.edSignature, demoKey),
                 item.version == QLatin1String("1.1.0") ? UpdateSignature::Result::valid
                                                        : UpdateSignature::Result::mismatch);
    }

    const QString url = items->front().downloadUrl.toString();
    const QByteArray body = send("GET", url, {}, {}, nullptr, false).body;
    // An open range runs from byte 1000 to the end, the form a client uses to resume a download.
    // Together with the first 1000 bytes it has to give the whole file again.
    const HttpResult rest = send("GET", url, { { "Range", "bytes=1000-" } }, {}, nullptr, false);
    QCOMPARE(rest.status, 206);
    QCOMPARE(rest.body, body.mid(1000));
    // Both ends of a range are included: 10-19 is ten bytes, hence mid(10, 10).
    const HttpResult slice = send("GET", url, { { "Range", "bytes=10-19" } }, {}, nullptr, false);
    QCOMPARE(slice.status, 206);
    QCOMPARE(slice.body, body.mid(10, 10));
    // Without a start, the number is a count from the end, so this asks for the last 16 bytes.
    const HttpResult tail = send("GET", url, { { "Range", "bytes=-16" } }, {}, nullptr, false);
    QCOMPARE(tail.status, 206);
    QCOMPARE(tail.body, body.right(16));
    // Positions start at 0, so the last byte is at size - 1 and a range starting at size holds
    // nothing. A client that resumes a file it already has in full meets this 416.
    const HttpResult beyond = send(
        "GET", url, { { "Range", "bytes=" + QByteArray::number(body.size()) + "-" } }, {}, nullptr, false);
    QCOMPARE(beyond.status, 416);
    QCOMPARE(
        send("GET", m_server.root() + QStringLiteral("downloads/none.deb"), {}, {}, nullptr, false).status,
        404);
}

void TestDemoServer::crashReports()
{
    // init() does not clear stored crash reports, so this test does it before counting them.
    m_server.control("DELETE", QStringLiteral("crash-reports"));
    const HttpResult sent = post(QStringLiteral("crash-reports"),
                                 { { "report", "Darvel Academy crash report\nsignal: 11 SIGSEGV\n" },
                                   { "version", "1.0.0 (build 1)" },
                                   { "os", "debian 12" } });
    QCOMPARE(sent.status, 201);
    QCOMPARE(sent.data["status"], json(true));
    // A report without its text gives 422, and one without the team header gives 403. Neither is
    // stored, which is why the count below is 1 after three requests.
    QCOMPARE(post(QStringLiteral("crash-reports"), { { "version", "1.0.0" } }).status, 422);
    QCOMPARE(send("POST", QStringLiteral("crash-reports"), {}, "report=x", nullptr, false).status, 403);

    const json received = m_server.control("GET", QStringLiteral("crash-reports"));
    QCOMPARE(received.size(), size_t(1));
    // The report was sent with a line break at the end and is stored without it.
    QCOMPARE(received[0]["report"], json("Darvel Academy crash report\nsignal: 11 SIGSEGV"));
    QCOMPARE(received[0]["version"], json("1.0.0 (build 1)"));
    QCOMPARE(received[0]["os"], json("debian 12"));
}

void TestDemoServer::lessonAccess()
{
    // Lesson 101 is the free first lesson of course 1; 102 needs an enrolment, which the demo
    // account has for course 1.
    const HttpResult free = get(QStringLiteral("lesson/101"));
    QCOMPARE(free.status, 200);
    QVERIFY(!free.data["data"].empty());
    // A free lesson opens for a guest, yet the guest is not shown as enrolled. Access and
    // enrolment are separate facts.
    for (const json& block : free.data["data"])
        QCOMPARE(block["is_enrolled"], json(false));
    QCOMPARE(get(QStringLiteral("lesson/102")).status, 403);

    const QString device = registerDevice(QStringLiteral("vendor-lessons"));
    const HttpResult login = post(QStringLiteral("auth/login"),
                                  { { "email", "student@darvel.academy" },
                                    { "password", "Darvel@2026" },
                                    { "mobile_token", "WINDOWS" },
                                    { "device_id", device } },
                                  { { "X-Device", device.toLatin1() } });
    QCOMPARE(login.status, 200);
    const Headers auth {
        { "Authorization",
          "Bearer " + QByteArray::fromStdString(login.data["data"]["token"].get<std::string>()) }
    };
    const HttpResult paid = get(QStringLiteral("lesson/102"), auth);
    QCOMPARE(paid.status, 200);
    QCOMPARE(paid.data["data"][0]["is_enrolled"], json(true));
    QCOMPARE(get(QStringLiteral("course/1"), auth).data["data"]["is_enrolled"], json(true));
    // The demo account starts with course 2 in its cart. The request below asks for the same
    // course without a token and gets false, so the flag depends on who is asking.
    QCOMPARE(get(QStringLiteral("course/2"), auth).data["data"]["is_added_cart"], json(true));
    QCOMPARE(get(QStringLiteral("course/2")).data["data"]["is_added_cart"], json(false));
}

void TestDemoServer::contentPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("about") << "page/about" << 200;
    QTest::newRow("terms") << "page/terms-conditions" << 200;
    QTest::newRow("unknown page") << "page/nothing" << 404;
}

void TestDemoServer::contentPages()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    const HttpResult r = get(path);
    QCOMPARE(r.status, status);
    if (status == 200) {
        QVERIFY(r.data["data"]["title"].is_string());
        // The content is markup and not plain text; a "<" somewhere in it is enough for this
        // check.
        QVERIFY(r.data["data"]["content"].get<std::string>().find('<') != std::string::npos);
    } else {
        QVERIFY(r.data["message"].is_string());
    }
}

void TestDemoServer::stateSurvivesRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString stateFile = dir.filePath(QStringLiteral("state.json"));
    // A second server with a state file of its own, so that stopping and starting it does not
    // disturb the shared one.
    DemoServer other;
    QVERIFY(other.start({ QStringLiteral("--state"), stateFile }));
    const QString base = other.apiBase();
    // Posts a form to a full address, since the shortcut post() would go to the shared server
    // unless given one. The default team header is still added.
    const auto call = [this](const QString& url, const Fields& fields, const Headers& headers) {
        return send("POST", url, headers, formEncode(fields));
    };
    const HttpResult device = call(base + QStringLiteral("devices"),
                                   { { "vendor_id", "persisted" },
                                     { "os", "windows" },
                                     { "device_type", "desktop" },
                                     { "version", "1.0.0" } },
                                   {});
    const QByteArray deviceId = QByteArray::fromStdString(device.data["id"].get<std::string>());
    const Fields credentials { { "email", "student@darvel.academy" }, { "password", "Darvel@2026" } };
    const HttpResult before
        = call(base + QStringLiteral("auth/login"), credentials, { { "X-Device", deviceId } });
    QCOMPARE(before.status, 200);
    const QByteArray bearer
        = "Bearer " + QByteArray::fromStdString(before.data["data"]["token"].get<std::string>());
    // The server is stopped before its file is read, so the checks below see what a finished run
    // leaves behind.
    other.stop();

    QFile saved(stateFile);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray contents = saved.readAll();
    QVERIFY(contents.contains(deviceId));
    // Neither the token nor the password is written in the clear.
    QVERIFY(!contents.contains(bearer.mid(7)));
    QVERIFY(!contents.contains("Darvel@2026"));
    // Passwords are hashed at the cost current guidance gives, and the file is the user's alone.
    QVERIFY(contents.contains("pbkdf2_sha256$600000$"));
    // Keeps just the permission bits of the group and of others, and none of them may be set. The
    // owner's bits are left out of the comparison.
    QCOMPARE(saved.permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    QVERIFY(other.start({ QStringLiteral("--state"), stateFile }));
    // The address is read again because the restarted server may listen on another port. The token
    // and device id are those from before the restart, so a 200 shows that the session came back
    // from the file.
    const HttpResult me = send("GET", other.apiBase() + QStringLiteral("auth/user-data"),
                               { { "Authorization", bearer }, { "X-Device", deviceId } });
    QCOMPARE(me.status, 200);
    QCOMPARE(me.data["data"]["email"], json("student@darvel.academy"));
}

void TestDemoServer::purchaseThroughPaymentPage()
{
    const QString device = registerDevice(QStringLiteral("vendor-purchase"));
    const QString token = signUp(QStringLiteral("buyer@example.com"), QStringLiteral("0509990004"), device);
    QVERIFY(!token.isEmpty());
    const Headers auth { { "Authorization", "Bearer " + token.toLatin1() } };
    QCOMPARE(post(QStringLiteral("cart"), { { "course", "3" } }, auth).status, 200); // 249, an integer price
    QCOMPARE(post(QStringLiteral("cart"), { { "course", "3" } }, auth).status, 422);
    QCOMPARE(get(QStringLiteral("course/3"), auth).data["data"]["is_added_cart"], json(true));
    QCOMPARE(int(get(QStringLiteral("cart?page=1"), auth).data["data"].size()), 1);

    QCOMPARE(post(QStringLiteral("coupon/checkout"), { { "coupon", "NOPE" } }, auth).status, 422);
    const HttpResult coupon = post(QStringLiteral("coupon/checkout"), { { "coupon", "DARVEL10" } }, auth);
    QCOMPARE(coupon.status, 200);
    // Ten percent of 249 is 24.9. The server remembers the coupon for this account: the checkout
    // below sends no coupon and is still reduced.
    QCOMPARE(coupon.data["data"]["amount"], json(24.9));

    const HttpResult checkout = send("POST", QStringLiteral("cart/checkout"), auth);
    QCOMPARE(checkout.status, 200);
    QCOMPARE(checkout.data["data"]["paid"], json(false));
    const QString link = QString::fromStdString(checkout.data["data"]["link"].get<std::string>());
    // The link is a full address under the server root, so send() uses it unchanged below.
    QVERIFY(link.startsWith(m_server.root()));
    // The page shows what is left to pay, 249 - 24.90 = 224.10, written with two decimals.
    QVERIFY(send("GET", link, {}, {}, nullptr, false).body.contains("224.10"));
    // Paying ends on the academy's return address.
    const HttpResult paid = send("POST", link + QStringLiteral("/pay"), {}, {}, nullptr, false);
    // Qt 6 follows a 303 by itself with a GET, in which case the result holds the page at the
    // return address. If the redirect is not followed, the 303 itself is seen. Either one shows
    // that the payment went through.
    QVERIFY2(paid.status == 303 || paid.body.contains("انتهت عملية الدفع"), paid.body.constData());
    // The same link shows the outcome once it is paid, in place of the payment form.
    QVERIFY(send("GET", link, {}, {}, nullptr, false).body.contains("id=\"result\""));

    QCOMPARE(get(QStringLiteral("course/3"), auth).data["data"]["is_enrolled"], json(true));
    QCOMPARE(get(QStringLiteral("cart?page=1"), auth).data["data"], json::array());
    const HttpResult history = get(QStringLiteral("transaction?page=1"), auth);
    QCOMPARE(int(history.data["data"].size()), 1);
    // Numbers are compared exactly, without a tolerance, so the server has to send the amount
    // rounded to 224.1. A rest from the subtraction such as 224.10000000000002 would fail.
    QCOMPARE(history.data["data"][0]["amount"], json(224.1));
    QCOMPARE(history.data["data"][0]["status"], json("accepted"));
}

void TestDemoServer::examIsScoredOnce()
{
    const QString device = registerDevice(QStringLiteral("vendor-exam"));
    const QString token = signUp(QStringLiteral("exam@example.com"), QStringLiteral("0509990005"), device);
    const Headers auth { { "Authorization", "Bearer " + token.toLatin1() } };
    const HttpResult exam = get(QStringLiteral("exam/2"), auth);
    QCOMPARE(exam.status, 200);
    QCOMPARE(exam.data["data"]["type"], json("exam"));
    Fields answers;
    int index = 0;
    for (const json& q : exam.data["data"]["questions"]) {
        QVERIFY(!q["answers"][0].contains("is_correct")); // not revealed before the exam is taken
        // The sheet is a flat form with an index for each question: the first gives
        // answers[0][answer] and answers[0][question]. The first choice is taken each time,
        // whether right or not, so the test expects no fixed score.
        answers.append({ QStringLiteral("answers[%1][answer]").arg(index),
                         QString::number(q["answers"][0]["id"].get<int>()) });
        answers.append(
            { QStringLiteral("answers[%1][question]").arg(index), QString::number(q["id"].get<int>()) });
        ++index;
    }
    const HttpResult sheet = post(QStringLiteral("exam/2"), answers, auth);
    QCOMPARE(sheet.status, 200);
    QCOMPARE(sheet.data["data"]["total"], json(3));
    QVERIFY(sheet.data["data"]["correct_answers"].is_number_integer());
    // The exam is closed after one sheet. Sending the same answers again is refused and cannot
    // change the score.
    QCOMPARE(post(QStringLiteral("exam/2"), answers, auth).status, 422);
    // The address stays the same but its type changes from exam to result. The score repeats what
    // the sheet was given, and the first choice is marked as selected because the loop above sent
    // it.
    const HttpResult result = get(QStringLiteral("exam/2"), auth);
    QCOMPARE(result.data["data"]["type"], json("result"));
    QCOMPARE(result.data["data"]["answered_questions"], sheet.data["data"]["correct_answers"]);
    QCOMPARE(result.data["data"]["questions"][0]["answers"][0]["is_selected"], json(true));
}

// The test controls answer to the fixture's secret only; without it /__control is unknown.
void TestDemoServer::controlsAnswerOnlyWithTheSecret_data()
{
    QTest::addColumn<QByteArray>("secret"); // "-" sends no header
    QTest::addColumn<int>("status");
    QTest::newRow("no secret") << QByteArray("-") << 404;
    QTest::newRow("wrong secret") << QByteArray("0123456789abcdef0123456789abcdef") << 404;
    QTest::newRow("empty secret") << QByteArray() << 404;
    // Qt Test collects the rows after initTestCase(), so the server is running and its secret is
    // known here.
    QTest::newRow("the server's secret") << m_server.controlSecret() << 200;
}

void TestDemoServer::controlsAnswerOnlyWithTheSecret()
{
    QFETCH(QByteArray, secret);
    QFETCH(int, status);
    Headers headers;
    if (secret != "-")
        headers.append({ "X-Control-Secret", secret });
    const HttpResult log
        = send("GET", m_server.root() + QStringLiteral("__control/requests"), headers, {}, nullptr, false);
    QCOMPARE(log.status, status);
    // The log is a JSON array. With any other status the body must not be one, so a refusal cannot
    // carry log entries.
    QCOMPARE(log.data.is_array(), status == 200);
    // Nor can a fault be set without it.
    const HttpResult fault = send("POST", m_server.root() + QStringLiteral("__control/fault"),
                                  headers + Headers { { "Content-Type", "application/json" } },
                                  R"({"path": "settings", "status": 500})", nullptr, false);
    QCOMPARE(fault.status, status);
    // Setting the fault and being told so are checked apart. Settings answers 500 only in the row
    // where the fault was accepted; in the others it still answers 200, so nothing was changed.
    QCOMPARE(get(QStringLiteral("settings")).status, status == 200 ? 500 : 200);
}

// The request log shows what a client sent, without handing out a credential: a bearer token as
// its digest, a password not at all.
void TestDemoServer::requestLogKeepsNoCredentials()
{
    // This is the second device the demo account signs in from on the shared server, after the one
    // in lessonAccess(). Accounts that sign up are refused at their third, which is worth knowing
    // before adding another such login.
    const QString device = registerDevice(QStringLiteral("vendor-log"));
    const HttpResult login = post(
        QStringLiteral("auth/login"),
        { { "email", "student@darvel.academy" }, { "password", "Darvel@2026" }, { "device_id", device } },
        { { "X-Device", device.toLatin1() } });
    QCOMPARE(login.status, 200);
    const QByteArray token = QByteArray::fromStdString(login.data["data"]["token"].get<std::string>());
    QCOMPARE(get(QStringLiteral("auth/user-data"), { { "Authorization", "Bearer " + token } }).status, 200);
    const json log = m_server.requests();
    // The log is searched as one text, so a credential would be found wherever it stood: in a
    // header, the query or a form field.
    const QByteArray all = QByteArray::fromStdString(log.dump());
    QVERIFY(!all.contains(token));
    QVERIFY(!all.contains("Darvel@2026"));
    // The digest is the same each time for the same token, so a test can still tell which token a
    // request carried. The profile request was the last one sent, hence back().
    QCOMPARE(log.back()["headers"]["Authorization"],
             json("Bearer sha256:"
                  + QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex().toStdString()));
    // Without this flag the loop would pass even if the log had no password field. The login is
    // the entry before the last, and its field has to be there with the value masked.
    bool sawPassword = false;
    for (const json& pair : log[log.size() - 2]["form"])
        if (pair[0] == "password") {
            QCOMPARE(pair[1], json("***"));
            sawPassword = true;
        }
    QVERIFY(sawPassword);
}

// Routes match the path as it was sent: an escaped "/" inside an identifier cannot lead into
// another endpoint.
void TestDemoServer::routesOnThePathAsSent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("course") << "course/1" << 200;
    QTest::newRow("escaped letters are decoded") << "page/terms%2Dconditions" << 200;
    // The escaped slash belongs to the identifier, so the server looks for a course called
    // "1/comments" and finds none. Decoding before routing would turn it into course/1/comments, a
    // different endpoint.
    QTest::newRow("comments behind an escaped slash") << "course/1%2Fcomments" << 404;
    QTest::newRow("reviews behind an escaped slash") << "instructors/1%2Freviews" << 404;
    // Decoded first, this would read course/7/../../auth/user-data and resolve to auth/user-data.
    // As sent, it is one long course id that does not exist.
    QTest::newRow("user data behind escaped dots") << "course/7%2F..%2F..%2Fauth%2Fuser-data" << 404;
}

void TestDemoServer::routesOnThePathAsSent()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    const HttpResult r = get(path);
    QCOMPARE(r.status, status);
    // value() gives null when the key is absent, so a 404 here must not bring any data along.
    if (status == 404)
        QCOMPARE(r.data.value("data", json()), json());
}

void TestDemoServer::largeBodiesAreRefused_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("refused");
    // The limit lies somewhere between the two rows. The fields around the padding add 32 bytes,
    // so the first row sends 1,048,608 bytes.
    QTest::newRow("1 MB") << 1024 * 1024 << false;
    QTest::newRow("9 MB") << 9 * 1024 * 1024 << true;
}

void TestDemoServer::largeBodiesAreRefused()
{
    QFETCH(int, bytes);
    QFETCH(bool, refused);
    // Written out by hand, with "@" already escaped as %40, because it does not pass through
    // formEncode().
    const QByteArray body = "email=big%40example.com&padding=" + QByteArray(bytes, 'a');
    const HttpResult r = send("POST", QStringLiteral("auth/email-uniqueness"), {}, body);
    // A server may refuse while the client is still sending and close the connection. The client
    // then sees either the 413 or a broken connection, depending on timing, and both count as
    // refused.
    if (refused)
        QVERIFY2(r.status == 413 || r.transportFailed(), QByteArray::number(r.status).constData());
    else
        QCOMPARE(r.status, 200);
    // The server is still there.
    QCOMPARE(get(QStringLiteral("settings")).status, 200);
}

void TestDemoServer::ratingMustBeAFiniteNumber_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("valid");
    // NaN is neither below 1 nor above 5, so a check for values outside the range would let it
    // through. It needs a test of its own.
    QTest::newRow("nan") << "nan" << false;
    QTest::newRow("NaN") << "NaN" << false;
    QTest::newRow("infinity") << "inf" << false;
    // A double ends near 1.8e308, so 1e400 reads as infinity although the text looks like an
    // ordinary number.
    QTest::newRow("beyond double") << "1e400" << false;
    // Covers a parser that stops at the first character it cannot read and would take this for 4.
    QTest::newRow("trailing text") << "4abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("six") << "6" << false;
    // Fractions are allowed; the range and not whole steps decides.
    QTest::newRow("four and a half") << "4.5" << true;
    QTest::newRow("five") << "5" << true;
}

void TestDemoServer::ratingMustBeAFiniteNumber()
{
    QFETCH(QString, rate);
    QFETCH(bool, valid);
    // One account for every row.
    static QString token;
    // The static token outlives the row, so the account is created for the first row and used by
    // the rest. Signing up again with the same e-mail would be refused, and signUp() would return
    // an empty token.
    if (token.isEmpty())
        token = signUp(QStringLiteral("rater@example.com"), QStringLiteral("0509998101"),
                       registerDevice(QStringLiteral("vendor-rate")));
    QVERIFY(!token.isEmpty());
    // Course 3 is not one of the new account's: a valid rating passes the checks and is then refused
    // for want of an enrolment.
    const HttpResult r
        = post(QStringLiteral("comment"), { { "course", "3" }, { "rate", rate }, { "comment", "جيد" } },
               { { "Authorization", "Bearer " + token.toLatin1() } });
    if (valid) {
        QCOMPARE(r.status, 403);
    } else {
        QCOMPARE(r.status, 422);
        // The error is filed under rate, which shows that the rating was refused and not the
        // course or the comment text.
        QVERIFY(r.data["errors"].contains("rate"));
    }
}

// Runs the class with a core application and no window system. The nested event loops in send()
// work with it, and the test can run on a machine without a display.
QTEST_GUILESS_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
