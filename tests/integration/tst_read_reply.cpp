// The one way repositories read replies: real replies of the demo server, of every shape, read as a
// record under "data", as a value that must be there, and as the whole body, under each way of
// reporting an unreadable reply.
#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/models/auth/auth_model.h"
#include "domain/repo/read_reply.h"
#include "support/client_env.h"
#include "support/demo_server.h"

#include <QTest>

using njson = nlohmann::json;

namespace {
const QString kUnexpected = QStringLiteral("Unexpected response from the server.");
} // namespace

class TestReadReply : public QObject
{
    Q_OBJECT

    DemoServer m_server;
    ClientEnv m_env;

    // The gateway's reply to GET "settings" when the server answers with `fault`.
    ApiResponse served(const QString& fault)
    {
        njson f = njson::parse(fault.toStdString());
        f["method"] = "GET";
        f["path"] = "settings";
        f["times"] = 1;
        m_server.setFault(f);
        ApiResponse r = await(Utiles::dio().getData(EndPoints::settings));
        // What the gateway itself said is not the reader's; only what the reader adds counts below.
        m_env.feedback.clear();
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_env.setUp(m_server.apiBase());
    }

    void init()
    {
        m_server.clearFaults();
        m_env.feedback.clear();
    }

    void cleanupTestCase() { m_env.tearDown(); }

    void recordUnderData_data()
    {
        QTest::addColumn<QString>("fault"); // JSON text of the server's fault
        QTest::addColumn<QString>("id"); // the record's "id"; empty: the reply cannot be read
        QTest::addColumn<bool>("failedCall");
        const struct
        {
            const char* name;
            const char* fault;
            const char* id;
            bool failedCall;
        } shapes[] = {
            { "a record", R"({"json":{"status":true,"data":{"id":"7","name":"ن"}}})", "7", false },
            { "no data", R"({"json":{"status":true}})", "", false },
            { "data null", R"({"json":{"data":null}})", "", false },
            { "data a list", R"({"json":{"data":[{"id":"7"}]}})", "", false },
            { "data a text", R"({"json":{"data":"user"}})", "", false },
            { "a value of another type", R"({"json":{"data":{"id":7}}})", "", false },
            { "an empty body", R"({"empty":true})", "", false },
            { "a failed call", R"({"status":500,"json":{"message":"boom"}})", "", true },
            { "status false", R"({"json":{"status":false,"message":"no","data":{"id":"7"}}})", "", true },
        };
        for (const auto& shape : shapes)
            QTest::newRow(shape.name) << shape.fault << shape.id << shape.failedCall;
    }

    // Each way of reporting: nothing quietly, a JsonTypeError, or nothing after the snack (the
    // default). A failed call is never reported again, and a readable reply never reported at all.
    void recordUnderData()
    {
        QFETCH(QString, fault);
        QFETCH(QString, id);
        QFETCH(bool, failedCall);
        const ApiResponse r = served(fault);
        QCOMPARE(reply::ok(r), !failedCall);
        const bool readable = !id.isEmpty();

        const std::optional<AuthModel> quiet = reply::recordAt<AuthModel>(r, "data", BadReply::asFailure);
        QCOMPARE(quiet.has_value(), readable);
        if (readable)
            QCOMPARE(quiet->id, id);
        QVERIFY(m_env.feedback.snacks.isEmpty());

        bool thrown = false;
        try {
            const std::optional<AuthModel> raised = reply::recordAt<AuthModel>(r, "data", BadReply::raise);
            QCOMPARE(raised.has_value(), readable);
        } catch (const JsonTypeError&) {
            thrown = true;
        }
        QCOMPARE(thrown, !readable && !failedCall);
        QVERIFY(m_env.feedback.snacks.isEmpty());

        const std::optional<AuthModel> told = reply::recordAt<AuthModel>(r, "data");
        QCOMPARE(told.has_value(), readable);
        QCOMPARE(m_env.feedback.failedMessages(),
                 !readable && !failedCall ? QStringList { kUnexpected } : QStringList {});
    }

    void requiredValue_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("code"); // empty: the reply cannot be read
        QTest::newRow("a code") << R"({"json":{"data":{"code":"573920"}}})"
                                << "573920";
        QTest::newRow("no code") << R"({"json":{"data":{}}})"
                                 << "";
        QTest::newRow("code null") << R"({"json":{"data":{"code":null}}})"
                                   << "";
        QTest::newRow("code a number") << R"({"json":{"data":{"code":573920}}})"
                                       << "";
        QTest::newRow("no data") << R"({"json":{"code":"573920"}})"
                                 << "";
    }

    void requiredValue()
    {
        QFETCH(QString, fault);
        QFETCH(QString, code);
        const ApiResponse r = served(fault);
        const auto read = [](const ordered_json& body) {
            return reply::required(json::text(reply::part(body, "data"), "code"), "code");
        };
        QCOMPARE(reply::read(r, "data", read, BadReply::asFailure),
                 code.isEmpty() ? std::optional<QString>() : std::optional(code));
        QVERIFY(m_env.feedback.failedMessages().isEmpty());
        QCOMPARE(reply::read(r, "data", read).has_value(), !code.isEmpty());
        QCOMPARE(m_env.feedback.failedMessages().size(), code.isEmpty() ? 1 : 0);
    }

    void statusAndBody_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status"); // 0: the call failed
        QTest::addColumn<QString>("body"); // the body as JSON text
        QTest::newRow("an object") << R"({"status":201,"json":{"message":"done"}})" << 201
                                   << R"({"message":"done"})";
        QTest::newRow("an empty body") << R"({"status":204,"empty":true})" << 204 << "null";
        QTest::newRow("a failed call") << R"({"status":422,"json":{"message":"no"}})" << 0 << "";
    }

    // Replies that are not read as a record come as they are.
    void statusAndBody()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, body);
        const ApiResponse r = served(fault);
        QCOMPARE(reply::statusCode(r), status ? std::optional(status) : std::optional<int>());
        const std::optional<ordered_json> whole = reply::body(r);
        QCOMPARE(whole.has_value(), status != 0);
        if (whole)
            QCOMPARE(QString::fromStdString(whole->dump()), body);
        QVERIFY(m_env.feedback.snacks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReadReply)
#include "tst_read_reply.moc"
