/*
 * Drives the shared HTTP service against a local demo server and checks both ends: what the server
 * logged as received, and what the caller, the message snacks, the loading overlay and the
 * navigator saw. Most tests plant a fault that fixes the reply for one method and path, start a
 * call, await it, then compare the ApiResponse with the recorders held in the client environment.
 * The server runs for the whole suite, while faults, request log and client environment are
 * renewed around each test row, so a test may change settings, tokens or navigation without
 * undoing them. Log checks go through a scoped capture object whose state is static, because Qt's
 * log hooks are plain function pointers.
 */
#include "configration.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/local/cache_helper.h"
#include "support/client_env.h"
#include "support/demo_server.h"
#include "support/request_log.h"

#include <QDir>
#include <QFileInfo>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTest>

using njson = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

// Every line written to the "academy.http" log while it is installed. The category is switched
// on through a filter, which wins over the QT_LOGGING_RULES of the test run.
class LogCapture
{
public:
    // Clears the list first because it is static and still holds the lines of an earlier capture.
    // The handler goes in before the category is switched on, so the first debug line already
    // lands in the list.
    LogCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handler);
        setEnabled(true);
    }
    // Undoes the constructor in reverse order: category off, former filter back, former message
    // handler back. The stored filter must be read before it is set to null; a null one makes Qt
    // return to its default filter. The captured lines stay readable afterwards, until the next
    // capture is built.
    ~LogCapture()
    {
        setEnabled(false);
        QLoggingCategory::installFilter(previousFilter());
        previousFilter() = nullptr;
        qInstallMessageHandler(m_previous);
    }
    // The flag alone changes nothing, because Qt consults a filter only when it is installed or a
    // category is registered. Installing the same filter again makes Qt run it over the known
    // categories, which then pick up the new value.
    void setEnabled(bool on)
    {
        enabled() = on;
        QLoggingCategory::CategoryFilter old = QLoggingCategory::installFilter(&LogCapture::filter);
        // On a second call Qt hands back this very filter. Storing it would make filter() call
        // itself without end, so only a foreign filter is kept.
        if (old != &LogCapture::filter)
            previousFilter() = old;
    }
    // Returned by reference to one static list, so a caller that holds the reference sees later
    // lines appear in it.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    static bool& enabled()
    {
        static bool e = false;
        return e;
    }
    static QLoggingCategory::CategoryFilter& previousFilter()
    {
        static QLoggingCategory::CategoryFilter f = nullptr;
        return f;
    }
    static void filter(QLoggingCategory* category)
    {
        // The former filter decides first for each category, this one included. The line below
        // then overrides just the debug level of "academy.http", so that order must stay.
        if (previousFilter())
            previousFilter()(category);
        if (qstrcmp(category->categoryName(), "academy.http") == 0)
            category->setEnabled(QtDebugMsg, enabled());
    }
    // Messages of other categories are dropped while the capture is installed: they are neither
    // stored nor passed on to the former handler.
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null and is compared by its text, since equal names need not share
        // one address.
        if (context.category && QByteArray(context.category) == "academy.http")
            lines().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

// Gives the value of the first header that matches. The request must be a logged one with a
// "headers" object, not the null value that lastRequest() returns for an empty log.
QString headerOf(const njson& request, const char* name)
{
    // The server keeps header names as sent; look them up without regard to case.
    for (auto it = request["headers"].begin(); it != request["headers"].end(); ++it)
        if (QString::fromStdString(it.key()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromStdString(it.value().get<std::string>());
    // A missing header yields a null string, which compares equal to an empty one. Tests for
    // absence therefore use hasHeader() instead.
    return QString();
}

// Tells a header that was not sent from one sent with an empty value, which headerOf() cannot do.
bool hasHeader(const njson& request, const char* name)
{
    for (auto it = request["headers"].begin(); it != request["headers"].end(); ++it)
        if (QString::fromStdString(it.key()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Builds the expected form or query as an array of two-element arrays, the shape the server logs.
// An array keeps order and repeated keys, so two "tags" entries remain two; a JSON object would
// merge them.
njson pairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    // Both array() calls are explicit because nlohmann turns a braced list of pairs that start
    // with a string into an object.
    njson out = njson::array();
    for (const auto& [k, v] : list)
        out.push_back(njson::array({ k, v }));
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, in order of declaration. A slot whose name ends in
// "_data" fills the table for its namesake, which then runs once per row with init() and cleanup()
// around each run.
class TestDioService : public QObject
{
    Q_OBJECT

    DemoServer server;
    // Declared after the server, so it is destroyed before it. Its feedback and navigator members
    // record what the client showed and where it went.
    ClientEnv env;

    // Looked up anew at each use because the service lives in a registry that env.tearDown()
    // drops; a stored reference would dangle after that.
    DioService& dio() { return Utiles::dio(); }

    // Returns a copy of the newest log entry, or a null JSON value if nothing has arrived since
    // the log was cleared.
    njson lastRequest()
    {
        const njson all = server.requests();
        return all.empty() ? njson() : all.back();
    }

    // Registers this machine as the splash does and keeps the identifier.
    QString registerDevice()
    {
        ordered_json body = { { "vendor_id", "test-machine" },
                              { "os", "windows" },
                              { "device_type", "desktop" },
                              { "version", "1.0.0" },
                              { "mobile_token", "QPLMRTKVEZ" } };
        body["additional_data"] = { { "deviceName", "PC" }, { "osVersion", "Windows 10.0" } };
        // Sent as multipart, so this step also exercises nested fields in that encoding. An empty
        // string is returned on a failed call or a reply without "id", and callers check for it.
        const ApiResponse r = await(dio().postData(QStringLiteral("devices"), body, { .multipart = true }));
        if (r.error || !r.response || !r.response->data.contains("id"))
            return {};
        // The identifier may come as JSON text or as a number, and both end up as the same decimal
        // text: 12 and "12" give "12".
        const auto& id = r.response->data["id"];
        const QString text = id.is_string() ? QString::fromStdString(id.get<std::string>())
                                            : QString::number(id.get<long long>());
        // Once stored here, the identifier goes out as the X-Device header of later requests; the
        // registration itself is sent before it exists.
        AppConfiguration::setXDevice(text);
        return text;
    }

    // Registers the device first, since the login body needs its identifier, so one call leaves
    // two requests in the server's log. Tests that look at later traffic clear the log after it.
    // An empty result means that the login failed or that the reply held no token.
    QString signIn()
    {
        const QString device = registerDevice();
        const ApiResponse r = await(dio().postData(QStringLiteral("auth/login"),
                                                   ordered_json { { "email", "student@darvel.academy" },
                                                                  { "password", "Darvel@2026" },
                                                                  { "device_id", device.toStdString() } },
                                                   { .loading = true }));
        if (r.error || !r.response)
            return {};
        const auto& data = r.response->data["data"];
        const QString token = QString::fromStdString(data.value("token", std::string()));
        // The token is set by the test itself because postData() only returns the reply. From here
        // on calls carry it in their Authorization header.
        Utiles::userToken = token;
        return token;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server.start()); }

    // Runs before each data row, not just once per test function. Faults go first so that a reply
    // planted by the previous row cannot answer this one, and the environment is built on the
    // address of the server started in initTestCase().
    void init()
    {
        server.clearFaults();
        server.clearRequests();
        env.setUp(server.apiBase());
    }

    void cleanup() { env.tearDown(); }

    void replyWithoutStatusIsSuccess()
    {
        // The fault gives neither an HTTP status, which then defaults to 200, nor a "status"
        // member in the body. A body without that member has to count as success.
        server.setFault(
            { { "method", "GET" }, { "path", "settings" }, { "json", { { "data", { { "a", 1 } } } } } });
        const ApiResponse r = await(dio().getData(QStringLiteral("settings")));
        QVERIFY(!r.error);
        QVERIFY(r.response);
        QCOMPARE(r.response->statusCode, 200);
        QCOMPARE(r.response->data["data"]["a"].get<int>(), 1);
        QVERIFY(env.feedback.snacks.isEmpty());
    }

    // No fault is planted, so this is the demo server's own answer, which has "settings" at the
    // top level rather than inside "data".
    void realEndpointAnswers()
    {
        const ApiResponse r = await(dio().getData(QStringLiteral("settings")));
        QVERIFY(!r.error);
        QVERIFY(r.response->data.is_object());
        QVERIFY(r.response->data.contains("settings"));
    }

    // In these rows "status" beside "json" is the HTTP code, while "status" inside "json" is the
    // flag in the body. A false flag fails the call even under HTTP 200. The snack shows the
    // server's message if it is text, otherwise a fixed one: "The server refused the request." for
    // a false flag and "Server error." for an HTTP error.
    void replies_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("snack"); // "" for none
        QTest::addColumn<int>("statusCode");

        QTest::newRow("status false with message")
            << R"({"json":{"status":false,"message":"الكوبون غير صالح"}})" << true << "الكوبون غير صالح"
            << 200;
        QTest::newRow("status false without message")
            << R"({"json":{"status":false}})" << true << "The server refused the request." << 200;
        QTest::newRow("status false, message not text")
            << R"({"json":{"status":false,"message":5}})" << true << "The server refused the request." << 200;
        QTest::newRow("status true") << R"({"json":{"status":true,"data":[]}})" << false << "" << 200;
        // The text "false" is not the boolean false. The reply counts as malformed, and its
        // message is not shown although it is text.
        QTest::newRow("status of another type") << R"({"json":{"status":"false","message":"x"}})" << true
                                                << "Unexpected response from the server." << 200;
        QTest::newRow("body not JSON") << R"({"body":"<html>hello</html>","content_type":"text/html"})"
                                       << true << "Unexpected response from the server." << 200;
        QTest::newRow("body an array")
            << R"({"json":[1,2,3]})" << true << "Unexpected response from the server." << 200;
        // An empty body is a success here, whereas a 200 reply with a body that is not a JSON
        // object is a failure.
        QTest::newRow("empty body, 204") << R"({"status":204,"empty":true})" << false << "" << 204;
        QTest::newRow("422 with message")
            << R"({"status":422,"json":{"message":"The email has already been taken.","errors":{}}})" << true
            << "The email has already been taken." << 422;
        QTest::newRow("500 without body")
            << R"({"status":500,"empty":true})" << true << "Server error." << 500;
        // The HTTP status outranks the unreadable body: the snack says "Server error." and not
        // "Unexpected response from the server.", which the HTML page under 200 gets.
        QTest::newRow("500 with HTML")
            << R"({"status":500,"body":"<h1>oops</h1>"})" << true << "Server error." << 500;
        QTest::newRow("404 message not text")
            << R"({"status":404,"json":{"message":["a"]}})" << true << "Server error." << 404;
        // Statuses that Qt reports with errors of their own kind are replies all the same.
        QTest::newRow("400 with message") << R"({"status":400,"json":{"message":"The code is invalid."}})"
                                          << true << "The code is invalid." << 400;
        QTest::newRow("407 with message")
            << R"({"status":407,"json":{"message":"Proxy says no."}})" << true << "Proxy says no." << 407;
        QTest::newRow("418 with message")
            << R"({"status":418,"json":{"message":"I am a teapot"}})" << true << "I am a teapot" << 418;
        QTest::newRow("400 without body")
            << R"({"status":400,"empty":true})" << true << "Server error." << 400;
        // Replies the client will not read: nested too deep, or not JSON at all.
        QTest::newRow("nested 100,000 deep") << R"({"json":{"status":true},"nest":100000})" << true
                                             << "Unexpected response from the server." << 200;
        QTest::newRow("error nested deep: no message read")
            << R"({"status":422,"json":{"message":"x"},"nest":100000})" << true << "Server error." << 422;
        QTest::newRow("a large reply, decoded off the interface thread")
            << R"({"body_bytes":3000000})" << false << "" << 200;
    }

    // The rows describe just the reply; method and path are added here so that the fault meets the
    // one GET below. A reply that arrived keeps its response and status code even when the call
    // counts as failed, which is why has_value() is checked in every row.
    void replies()
    {
        QFETCH(QString, fault);
        QFETCH(bool, error);
        QFETCH(QString, snack);
        QFETCH(int, statusCode);

        njson f = njson::parse(fault.toStdString());
        f["method"] = "GET";
        f["path"] = "settings";
        server.setFault(f);
        const ApiResponse r = await(dio().getData(QStringLiteral("settings")));
        QCOMPARE(r.error, error);
        QVERIFY(r.response.has_value());
        QCOMPARE(r.response->statusCode, statusCode);
        // The wrapper {"data":""} takes 11 characters, so a body of 3,000,000 bytes leaves a
        // string of 2,999,989.
        if (f.contains("body_bytes"))
            QCOMPARE(r.response->data["data"].get<std::string>().size(), std::size_t(3000000 - 11));
        if (snack.isEmpty()) {
            QVERIFY(env.feedback.snacks.isEmpty());
        } else {
            QCOMPARE(env.feedback.snacks.size(), 1);
            QCOMPARE(env.feedback.snacks.first().state, SnakState::failed);
            QCOMPARE(env.feedback.snacks.first().message, snack);
        }
        // Only "Unauthenticated" replies sign out.
        QVERIFY(env.navigator.calls.isEmpty());
    }

    // JSON is read up to 64 levels of arrays and objects; deeper, the body is not decoded at all.
    void jsonDepthLimit_data()
    {
        QTest::addColumn<int>("arrays"); // around one object
        QTest::addColumn<bool>("decoded");
        // The arrays surround one object that counts as a level itself: 63 + 1 = 64 is still
        // decoded, 64 + 1 = 65 is not.
        QTest::newRow("64 levels") << 63 << true;
        QTest::newRow("65 levels") << 64 << false;
        QTest::newRow("200,000 levels") << 199999 << false;
    }

    void jsonDepthLimit()
    {
        QFETCH(int, arrays);
        QFETCH(bool, decoded);
        server.setFault({ { "method", "GET" },
                          { "path", "home" },
                          { "json", { { "status", true } } },
                          { "nest", arrays } });
        const ApiResponse r = await(dio().getData(QStringLiteral("home")));
        // Either way the body is not an object: a failed call with the usual snack.
        QVERIFY(r.error);
        QVERIFY(r.response);
        // The state of the data tells the two failures apart: a decoded body is the outer array, a
        // refused one leaves null. Error flag and snack are the same for both.
        QCOMPARE(r.response->data.is_array(), decoded);
        QCOMPARE(r.response->data.is_null(), !decoded);
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("Unexpected response from the server.") });
    }

    // A reply beyond the size cap is cut off while it arrives: a failed call with the usual snack.
    void oversizedReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("overlay");
        QTest::newRow("50 MB") << 200 << false;
        QTest::newRow("50 MB error page, under the overlay") << 500 << true;
    }

    // The planted body is 52,428,800 bytes against a cap of 4,194,304. Unlike a malformed reply,
    // one that is cut off leaves no response, so the 500 row reports neither its status code nor
    // "Server error.".
    void oversizedReply()
    {
        QFETCH(int, status);
        QFETCH(bool, overlay);
        QCOMPARE(dio().maxReplyBytes(), qint64(4 * 1024 * 1024));
        server.setFault({ { "method", "POST" },
                          { "path", "comment" },
                          { "status", status },
                          { "body_bytes", 50 * 1024 * 1024 } });
        const ApiResponse r = await(dio().postData(QStringLiteral("comment"), ordered_json { { "rate", 5 } },
                                                   { .loading = overlay }));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("Unexpected response from the server.") });
        // Each overlay shown must also be taken down when the transfer is cut off; the next check
        // fixes the number itself at one or none.
        QCOMPARE(env.feedback.dismissCount, env.feedback.showCount);
        QCOMPARE(env.feedback.showCount, overlay ? 1 : 0);
        // The next call is served as usual.
        env.feedback.clear();
        // The fault is bound to POST on "comment", so this GET gets the server's normal answer and
        // shows that the service still works after the cut.
        QVERIFY(!await(dio().getData(QStringLiteral("settings"))).error);
    }

    // Every call ends by its deadline, timed on the process clock, even while the server keeps it
    // waiting within the inactivity time-out.
    void callDeadline()
    {
        // The manual clock has to be installed before the call starts, because the deadline is
        // measured from the start of the call on the installed clock.
        auto clock = std::make_shared<ManualClock>();
        Clock::install(clock);
        // A failing QVERIFY or QCOMPARE returns from the function at once. The guard makes sure
        // that the manual clock is still taken out, so the following tests do not run on a clock
        // that stands still.
        auto restore = qScopeGuard([] { Clock::install(nullptr); });
        QCOMPARE(dio().callDeadline(), 120000);
        // These are 3 seconds of real time, well within the 30-second transfer time-out and longer
        // than the steps below take. Neither a reply nor that time-out can therefore end the call
        // before the deadline does.
        server.setFault({ { "method", "PUT" }, { "path", "auth/profile" }, { "delay_ms", 3000 } });
        auto task = dio().putData(QStringLiteral("auth/profile"), ordered_json { { "name", "x" } });
        // The overlay is up before the task is awaited: a call starts when it is made, not when
        // its result is asked for.
        QVERIFY(env.feedback.loadingShowing());
        // One millisecond short of 120,000 the call must still be waiting. Events are processed so
        // that a deadline firing too early would show its snack here; the single step afterwards
        // reaches the limit exactly.
        clock->advance(119999);
        QCoreApplication::processEvents();
        QVERIFY(env.feedback.snacks.isEmpty());
        clock->advance(1);
        const ApiResponse r = await(std::move(task));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("Connection timeout. Please try again.") });
        QVERIFY(!env.feedback.loadingShowing());
    }

    void unauthenticatedSignsOut_data()
    {
        QTest::addColumn<bool>("withNavigator");
        QTest::newRow("window present") << true;
        QTest::newRow("no window yet") << false;
    }

    // Signing out clears the token in memory and in the store, leaves the device identifier in
    // place, and replaces the whole route stack with the sign-in screen. Without a navigator the
    // same clean-up takes place but no route changes.
    void unauthenticatedSignsOut()
    {
        QFETCH(bool, withNavigator);
        await(CacheHelper::saveData(QStringLiteral("token"), QStringLiteral("stale-token-value")));
        await(CacheHelper::saveData(QStringLiteral("device"), QStringLiteral("d1")));
        Utiles::userToken = QStringLiteral("stale-token-value");
        env.navigator.setStack({ Routes::layout, Routes::courseDetails });
        // Only the navigator is detached. Feedback stays attached, so the snack is expected in
        // both rows.
        if (!withNavigator)
            Utiles::navigatorKey().attach(nullptr, &env.feedback);

        // The server's own answer to an unknown token.
        const ApiResponse r = await(dio().getData(QStringLiteral("auth/user-data")));
        QVERIFY(r.error);
        QVERIFY(r.response);
        QCOMPARE(r.response->statusCode, 401);
        QCOMPARE(Utiles::userToken, QString());
        QCoreApplication::processEvents(); // the removal from the store is not awaited
        QVERIFY(!CacheHelper::loadData(QStringLiteral("token")).isValid());
        QCOMPARE(CacheHelper::loadData(QStringLiteral("device")).toString(), QStringLiteral("d1"));
        QCOMPARE(env.feedback.failedMessages(), QStringList { QStringLiteral("Unauthenticated.") });
        if (withNavigator)
            QCOMPARE(env.navigator.routeNames(), QStringList { Routes::authScreen });
        else
            QCOMPARE(env.navigator.routeNames(), QStringList({ Routes::layout, Routes::courseDetails }));
    }

    void unauthenticatedInsideALongerMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("400") << 400;
    }

    // Sign-out depends on the message text and not on status 401: the word may stand inside a
    // longer sentence, and 403 or 400 will do. The snack shows the full sentence.
    void unauthenticatedInsideALongerMessage()
    {
        QFETCH(int, status);
        // The star lets the fault match whatever path deleteCart() builds for the identifier.
        server.setFault({ { "method", "DELETE" },
                          { "path", "cart/*" },
                          { "status", status },
                          { "json", { { "message", "Unauthenticated. Please sign in again" } } } });
        Utiles::userToken = QStringLiteral("abc");
        const ApiResponse r = await(dio().deleteData(EndPoints::deleteCart(QStringLiteral("3"))));
        QVERIFY(r.error);
        QCOMPARE(Utiles::userToken, QString());
        QCOMPARE(env.navigator.routeNames(), QStringList { Routes::authScreen });
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("Unauthenticated. Please sign in again") });
    }

    void networkDown()
    {
        // Listening without a port makes the system choose a free one. After the close a
        // connection there is refused, which is a network failure without any HTTP reply.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close(); // nothing listens there now
        // Sets the environment up a second time, now on the dead port. The dio() call below must
        // come after this, or it would reach the demo server.
        env.setUp(QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(port));
        const ApiResponse r
            = await(dio().putData(QStringLiteral("auth/profile"), ordered_json { { "name", "x" } }));
        QVERIFY(r.error);
        QVERIFY(!r.response.has_value());
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("No Network. Please check your connection.") });
        // A PUT shows the overlay without being asked, so even a refused connection must give
        // exactly one show and one dismiss.
        QCOMPARE(env.feedback.showCount, 1);
        QCOMPARE(env.feedback.dismissCount, 1);
    }

    // The server is reached but closes without answering. The caller gets the same result as with
    // no server at all: no response and the network message.
    void droppedConnection()
    {
        server.setFault({ { "method", "GET" }, { "path", "home" }, { "drop", true } });
        const ApiResponse r = await(dio().getData(QStringLiteral("home")));
        QVERIFY(r.error);
        QVERIFY(!r.response.has_value());
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("No Network. Please check your connection.") });
    }

    void timeout()
    {
        QCOMPARE(dio().networkSettings().transferTimeoutMs, 30000);
        // The default is checked before it is changed. The new limit lies far below the planted
        // delay of 1,500 ms, so the time-out has to win; it goes away with the service when the
        // environment is torn down.
        dio().setNetworkSettings({ .transferTimeoutMs = 150 });
        server.setFault({ { "method", "POST" }, { "path", "comment" }, { "delay_ms", 1500 } });
        const ApiResponse r = await(
            dio().postData(QStringLiteral("comment"), ordered_json { { "rate", 5 } }, { .loading = true }));
        QVERIFY(r.error);
        QVERIFY(!r.response.has_value());
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("Connection timeout. Please try again.") });
        QVERIFY(!env.feedback.loadingShowing());
    }

    void headersWhenSignedOut()
    {
        await(dio().postData(QStringLiteral("auth/send-otp"), ordered_json { { "email", "x@y.z" } }));
        const njson req = lastRequest();
        QCOMPARE(QString::fromStdString(req["path"].get<std::string>()), QStringLiteral("auth/send-otp"));
        QCOMPARE(headerOf(req, "Accept"), QStringLiteral("application/json"));
        QCOMPARE(headerOf(req, "Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
        // Compared after trimming because the blank at the end of a header value need not survive
        // the transport. The exact bytes are checked below on the client's own header list.
        QVERIFY(headerOf(req, "Authorization").trimmed() == QLatin1String("Bearer"));
        QCOMPARE(headerOf(req, "X-Team"), DemoServer::defaultTeam());
        // Checked against the demo server's value and the client's configured one, so the test
        // also fails if those two drift apart.
        QCOMPARE(headerOf(req, "X-Team"), AppConfiguration::teamId());
        QVERIFY(!hasHeader(req, "X-Device"));
        // What was sent, exactly: the blank after "Bearer" included.
        bool sawBearer = false;
        // A loop that finds no Authorization entry would pass without checking anything, hence the
        // flag verified after it.
        for (const auto& [name, value] : dio().headers())
            if (name == "Authorization") {
                QCOMPARE(value, QByteArray("Bearer "));
                sawBearer = true;
            }
        QVERIFY(sawBearer);
    }

    void headersAfterRegistrationAndSignIn()
    {
        const QString device = registerDevice();
        QVERIFY(!device.isEmpty());
        QVERIFY(!hasHeader(lastRequest(), "X-Device")); // the registration itself had none
        // signIn() registers the device again, so the comparison with the first identifier below
        // relies on the server giving the same machine the same one.
        const QString token = signIn();
        QVERIFY(!token.isEmpty());
        server.clearRequests();
        const ApiResponse r = await(dio().getData(QStringLiteral("auth/user-data")));
        QVERIFY(!r.error);
        const njson req = lastRequest();
        QCOMPARE(headerOf(req, "X-Device"), device);
        // The server's log keeps the token's digest, not the token.
        QCOMPARE(headerOf(req, "Authorization"), bearerDigest(token));
        QCOMPARE(headerOf(req, "X-Team"), DemoServer::defaultTeam());
    }

    // Fixes how a JSON body becomes form fields: true turns into "1", nested keys go in brackets,
    // objects in a list get an index from 0, and plain values in a list repeat the bare key
    // without index. The order is compared too, so the body must be an ordered_json; a plain json
    // would sort its keys.
    void bodiesOnTheWire()
    {
        // The title holds the separators of the form encoding. Sent unescaped, "&" would start a
        // new field and "+" would be read as a blank, so the server would log other pairs.
        ordered_json body
            = { { "name", "علي أحمد" }, { "title", "a&b=c+d" }, { "agree", true }, { "count", 3 } };
        body["additional_data"] = { { "deviceName", "PC" } };
        body["answers"] = ordered_json::array(
            { { { "question", 1 }, { "answer", "b" } }, { { "question", 2 }, { "answer", "c" } } });
        body["tags"] = ordered_json::array({ "x", "y" });
        server.setFault(
            { { "method", "POST" }, { "path", "contact-us" }, { "json", { { "status", true } } } });
        const ApiResponse r = await(dio().postData(QStringLiteral("contact-us"), body));
        QVERIFY(!r.error);
        const njson req = lastRequest();
        QCOMPARE(req["form"],
                 pairs({ { "name", "علي أحمد" },
                         { "title", "a&b=c+d" },
                         { "agree", "1" },
                         { "count", "3" },
                         { "additional_data[deviceName]", "PC" },
                         { "answers[0][question]", "1" },
                         { "answers[0][answer]", "b" },
                         { "answers[1][question]", "2" },
                         { "answers[1][answer]", "c" },
                         { "tags", "x" },
                         { "tags", "y" } }));
    }

    // A file becomes a part of its own and does not show up among the form fields, while nested
    // values keep the bracket names of the plain form encoding.
    void multipartForm()
    {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/avatarXXXXXX.png"));
        QVERIFY(file.open());
        file.write(QByteArray(1234, 'p'));
        // Closing writes the buffered bytes to disk before the service reads them. The file is
        // removed when the object goes out of scope, so it has to outlive the awaited call.
        file.close();
        ordered_json body = { { "name", "مها" } };
        body["profile"] = DioService::file(file.fileName());
        body["meta"] = { { "k", "v" } };
        server.setFault(
            { { "method", "POST" }, { "path", "auth/profile-image" }, { "json", { { "status", true } } } });
        const ApiResponse r = await(dio().postData(QStringLiteral("auth/profile-image"), body,
                                                   { .multipart = true, .loading = true }));
        QVERIFY(!r.error);
        const njson req = lastRequest();
        // Only the start is compared because the boundary is free to differ between requests.
        QVERIFY(headerOf(req, "Content-Type").startsWith(QLatin1String("multipart/form-data; boundary=")));
        QCOMPARE(req["form"], pairs({ { "name", "مها" }, { "meta[k]", "v" } }));
        QCOMPARE(req["files"].size(), std::size_t(1));
        // The server logs each file as field name, file name and size. The file name must be the
        // last path element alone, without the local directory.
        QCOMPARE(req["files"][0][0].get<std::string>(), std::string("profile"));
        QCOMPARE(QString::fromStdString(req["files"][0][1].get<std::string>()),
                 QFileInfo(file.fileName()).fileName());
        QCOMPARE(req["files"][0][2].get<int>(), 1234);
    }

    // The call fails before anything is sent, as the empty request log shows, rather than going
    // out without its file. The overlay is checked for balance only, whether or not it had been
    // shown by then.
    void unreadableFileFailsTheCall()
    {
        ordered_json body = { { "profile", DioService::file(QStringLiteral("/nonexistent/pic.png")) } };
        const ApiResponse r = await(dio().postData(QStringLiteral("auth/profile-image"), body,
                                                   { .multipart = true, .loading = true }));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("An unexpected error occurred.") });
        QCOMPARE(env.feedback.dismissCount, env.feedback.showCount);
        QVERIFY(server.requests().empty());
    }

    // Numbers go out as text, and values with blanks, Arabic letters, "/" or "?" must come back
    // from the server whole and in the given order.
    void queryOnTheWire()
    {
        server.setFault(
            { { "method", "GET" }, { "path", "course" }, { "json", { { "data", njson::array() } } } });
        const ApiResponse r = await(dio().getData(
            QStringLiteral("course"),
            ordered_json { { "page", 2 }, { "search", "برمجة ويب" }, { "category", "a/b?c" } }));
        QVERIFY(!r.error);
        const njson req = lastRequest();
        QCOMPARE(req["query"],
                 pairs({ { "page", "2" }, { "search", "برمجة ويب" }, { "category", "a/b?c" } }));
    }

    // The rule in this table: GET shows no overlay, POST shows one on request, PUT and DELETE show
    // one without being asked. The "loading" column is passed on for POST only. Failing changes
    // the number of snacks but not the number of overlays.
    void overlayPerVerb_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("shows");
        QTest::newRow("get") << "GET" << false << false << 0;
        QTest::newRow("get failing") << "GET" << false << true << 0;
        QTest::newRow("post") << "POST" << false << false << 0;
        QTest::newRow("post with loading") << "POST" << true << false << 1;
        QTest::newRow("post with loading failing") << "POST" << true << true << 1;
        QTest::newRow("put") << "PUT" << false << false << 1;
        QTest::newRow("put failing") << "PUT" << false << true << 1;
        QTest::newRow("delete") << "DELETE" << false << false << 1;
        QTest::newRow("delete failing") << "DELETE" << false << true << 1;
    }

    void overlayPerVerb()
    {
        QFETCH(QString, verb);
        QFETCH(bool, loading);
        QFETCH(bool, fails);
        QFETCH(int, shows);
        const QString path = QStringLiteral("anything/1");
        // The body claims success even in the failing rows, so there the HTTP status 500 alone
        // must make the call fail. As the body has no message, a single general snack is expected.
        server.setFault({ { "method", verb.toStdString() },
                          { "path", path.toStdString() },
                          { "status", fails ? 500 : 200 },
                          { "json", { { "status", true } } } });
        ApiResponse r;
        if (verb == QLatin1String("GET"))
            r = await(dio().getData(path));
        else if (verb == QLatin1String("POST"))
            r = await(dio().postData(path, nullptr, { .loading = loading }));
        else if (verb == QLatin1String("PUT"))
            r = await(dio().putData(path, ordered_json { { "a", 1 } }));
        else
            r = await(dio().deleteData(path));
        QCOMPARE(r.error, fails);
        QCOMPARE(env.feedback.showCount, shows);
        QCOMPARE(env.feedback.dismissCount, shows);
        QCOMPARE(env.feedback.failedMessages().size(), fails ? 1 : 0);
        QCOMPARE(QString::fromStdString(lastRequest()["method"].get<std::string>()), verb);
    }

    // The overlay is counted per call. The delayed first call and the quick second one bring the
    // depth to 2; the end of the second lowers it to 1, so the overlay stays up until the first is
    // done as well.
    void overlappingCallsPairTheirOverlay()
    {
        server.setFault({ { "method", "DELETE" },
                          { "path", "notification/1" },
                          { "delay_ms", 800 },
                          { "json", { { "status", true } } } });
        server.setFault(
            { { "method", "DELETE" }, { "path", "notification/2" }, { "json", { { "status", true } } } });
        // Both calls start before either is awaited, otherwise they would not overlap and the
        // depth would stay at 1.
        auto first = dio().deleteData(EndPoints::deleteNoification(QStringLiteral("1")));
        auto second = dio().deleteData(EndPoints::deleteNoification(QStringLiteral("2")));
        QCOMPARE(env.feedback.showCount, 2);
        QVERIFY(env.feedback.loadingShowing());
        const ApiResponse b = await(std::move(second));
        QVERIFY(!b.error);
        QCOMPARE(env.feedback.dismissCount, 1);
        QVERIFY(env.feedback.loadingShowing()); // the first call is still on the line
        const ApiResponse a = await(std::move(first));
        QVERIFY(!a.error);
        QCOMPARE(env.feedback.dismissCount, 2);
        QCOMPARE(env.feedback.maxDepth, 2);
        QVERIFY(!env.feedback.loadingShowing());
    }

    // Paths are meant to be relative to the API base. By the usual URL rules
    // "course/../auth/logout" would collapse to "auth/logout", a leading slash would leave the
    // "/api/v1/" prefix, and an absolute or scheme-relative URL would go to another host. Escaped
    // dots count as dots, in either letter case. Query values belong in the query argument, not in
    // the path.
    void pathsOutsideTheApiAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << "course/../auth/logout";
        QTest::newRow("escaped dot dot") << "course/%2e%2e/%2E%2E/settings";
        QTest::newRow("escaped dot dot in a segment") << "course/%2E%2E";
        QTest::newRow("leading slash") << "/settings";
        QTest::newRow("absolute URL") << "http://example.com/api/v1/settings";
        QTest::newRow("scheme-relative") << "//example.com/x";
        QTest::newRow("empty segment") << "course//comments";
        QTest::newRow("empty") << "";
        QTest::newRow("query in path") << "settings?x=1";
    }

    void pathsOutsideTheApiAreRefused()
    {
        QFETCH(QString, path);
        const ApiResponse r = await(dio().deleteData(path));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        QCOMPARE(env.feedback.failedMessages(),
                 QStringList { QStringLiteral("An unexpected error occurred.") });
        QCOMPARE(env.feedback.dismissCount, env.feedback.showCount);
        // The error alone could also come from a reply of the server; the empty log proves that
        // the path was refused before sending.
        QVERIFY(server.requests().empty());
    }

    // An identifier that is not plain never leaves the client: no request at all, a failed call.
    void identifiersThatAreNotPlainSendNothing_data()
    {
        QTest::addColumn<QString>("id");
        // Put after "notification/", this would resolve to "auth/user-data": the first ".."
        // removes the 7, the second removes "notification".
        QTest::newRow("traversal") << "7/../../auth/user-data";
        QTest::newRow("encoded separators") << "7%2F..%2Fauth%2Flogout";
        QTest::newRow("dot dot") << "..";
    }

    void identifiersThatAreNotPlainSendNothing()
    {
        QFETCH(QString, id);
        // Signing in first gives the token something to lose, so the later comparison shows that a
        // refused identifier does not sign the user out. The log is cleared next because
        // registration and login have just filled it.
        const QString token = signIn();
        QVERIFY(!token.isEmpty());
        server.clearRequests();
        const ApiResponse r = await(dio().deleteData(EndPoints::deleteNoification(id)));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        QVERIFY(server.requests().empty());
        QCOMPARE(Utiles::userToken, token); // still signed in
        QCOMPARE(env.feedback.dismissCount, env.feedback.showCount);
    }

    // Sends passwords, codes and a token through every shape of traffic used here, form bodies,
    // JSON replies and plain text, then searches the captured log for them. The positive checks
    // matter as much: they show that the log was written, that masked lines keep their field
    // names, and that harmless text such as "note=ok" is still there.
    void secretsNeverReachTheLog()
    {
        // Built before signIn() so that the login request and the reply carrying the token are in
        // the captured log.
        LogCapture capture;
        const QString token = signIn();
        QVERIFY(!token.isEmpty());
        await(dio().putData(QStringLiteral("auth/password"),
                            ordered_json { { "old_password", "Wrong#Old1" },
                                           { "password", "NewPass#77" },
                                           { "password_confirmation", "NewPass#77" } }));
        await(dio().getData(QStringLiteral("auth/user-data")));
        server.setFault({ { "method", "GET" }, { "path", "home" }, { "status", 500 }, { "body", "boom" } });
        await(dio().getData(QStringLiteral("home")));
        // One-time codes, sent and received, and secrets inside a body that is not JSON.
        server.setFault({ { "method", "POST" },
                          { "path", "auth/send-otp" },
                          { "json", { { "status", true }, { "data", { { "code", "573920" } } } } } });
        await(dio().postData(QStringLiteral("auth/send-otp"),
                             ordered_json { { "email", "x@y.z" }, { "code", "111222" }, { "pin", "4455" } }));
        server.setFault(
            { { "method", "GET" },
              { "path", "settings" },
              { "times", 1 },
              { "content_type", "text/plain" },
              { "body",
                "code=482913&password=hunter2&note=ok \"otp\": \"665544\" " + std::string(1000, 'A') } });
        await(dio().getData(QStringLiteral("settings")));

        const QStringList& lines = LogCapture::lines();
        // An empty log would satisfy all the checks for absence below, so a fair amount of output
        // is demanded first.
        QVERIFY(lines.size() > 20);
        const QString all = lines.join(u'\n');
        QVERIFY(!all.contains(token));
        QVERIFY(!all.contains(QLatin1String("Darvel@2026")));
        QVERIFY(!all.contains(QLatin1String("NewPass#77")));
        QVERIFY(!all.contains(QLatin1String("Wrong#Old1")));
        QVERIFY(!all.contains(AppConfiguration::teamId()));
        for (const char* secret : { "573920", "111222", "4455", "482913", "hunter2", "665544" })
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
        QVERIFY(all.contains(QLatin1String("note=ok")));
        // A body that is not JSON is shortened (to 200 characters: at most three log lines of it).
        const auto runs
            = std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.count(u'A') >= 60; });
        QVERIFY(runs >= 1 && runs <= 3);
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 90, qPrintable(line));
        QVERIFY(lines.contains(QStringLiteral(" Authorization: ***")));
        QVERIFY(lines.contains(QStringLiteral(" X-Team: ***")));
        QVERIFY(lines.contains(QStringLiteral("password: ***")));
        QVERIFY(lines.contains(QStringLiteral("old_password: ***")));
        QVERIFY(lines.contains(QStringLiteral("method: PUT")));
        QVERIFY(all.contains(QLatin1String("\"token\":\"***\"")));
        QVERIFY(all.contains(QLatin1String("Error: ")));
        // Nothing is logged when the category is off.
        capture.setEnabled(false);
        // Taken as a number because "lines" refers to the live list: its size after the call would
        // be compared with itself.
        const qsizetype before = lines.size();
        await(dio().getData(QStringLiteral("settings")));
        QCOMPARE(LogCapture::lines().size(), before);
    }

    // Uses a service of its own instead of the shared one, so that it can be deleted while the
    // environment and its recorders live on. The pending task has to outlast the service and still
    // deliver a failed result.
    void serviceDestroyedWhileWaiting()
    {
        auto* service = new DioService(server.apiBase());
        server.setFault({ { "method", "PUT" }, { "path", "auth/profile" }, { "delay_ms", 300 } });
        auto task = service->putData(QStringLiteral("auth/profile"), ordered_json { { "name", "x" } });
        QCOMPARE(env.feedback.showCount, 1);
        delete service;
        const ApiResponse r = await(std::move(task));
        QVERIFY(r.error);
        QVERIFY(!r.response);
        // A closing service reports nothing, and its overlay goes with the call.
        QVERIFY(env.feedback.snacks.isEmpty());
        QCOMPARE(env.feedback.dismissCount, 1);
    }

    // Same situation as above, but the service goes away through the registry while a GET waits.
    // What counts is that the await ends, with an error. cleanup() tears the environment down once
    // more afterwards, so tearDown() must bear being called twice.
    void registryResetWhileWaiting()
    {
        server.setFault({ { "method", "GET" }, { "path", "home" }, { "delay_ms", 300 } });
        auto task = dio().getData(QStringLiteral("home"));
        env.tearDown(); // drops the registry and the service with it
        const ApiResponse r = await(std::move(task));
        QVERIFY(r.error);
    }
};

// Runs the tests under a QCoreApplication, without a graphical one; snacks, overlay and routes are
// therefore read from the recorders and not from windows. The class is declared in a .cpp file, so
// the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestDioService)
#include "tst_dio_service.moc"
