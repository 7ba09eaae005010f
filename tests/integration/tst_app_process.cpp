/*
 * Starts the client as a separate process and judges it from outside: by its exit code, its
 * output, the files it leaves and the requests that reach a local demo server. initTestCase()
 * finds the executable, and each test then gives it a fresh temporary home through environment(),
 * so no test sees another's data. The tests that need the home page count on the client ending by
 * itself once that page is loaded.
 */
#include "data/sources/local/cache_helper.h"
#include "demo_server.h"
#include "platform/single_instance/single_instance.h"
#include "request_log.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Runs the real client executable: its command line, the hand-over between two processes that
// share a data folder, and the link scheme registration.
class TstAppProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order of declaration, initTestCase() first; a slot ending in
    // _data supplies the rows for the slot of the same name without the ending.
    void initTestCase();
    void refusedCommandLine_data();
    void refusedCommandLine();
    void secondProcessHandsItsLinkToTheFirst();
    void registerSchemeOption();
    void reachesTheHomePageWithItsAssets();
    void survivesHostileRepliesAndLogsLittle_data();
    void survivesHostileRepliesAndLogsLittle();
    void startsFromALinkStillSignedIn();

private:
    // A process environment whose per-user folders are inside `home`, so nothing of the real
    // user's desktop is touched.
    QProcessEnvironment environment(const QString& home) const;

    // Absolute path of the client, set once by initTestCase(); it is also compared with the Exec
    // line of the desktop entry.
    QString m_app;
};

void TstAppProcess::initTestCase()
{
#ifdef DARVEL_APP_PATH
    m_app = QStringLiteral(DARVEL_APP_PATH);
#else
    // Test executables live in <build>/tests/, the client in <build>/.
    m_app = QCoreApplication::applicationDirPath() + QStringLiteral("/../darvel-academy");
#endif
    // Gives an empty string when the file does not exist, and otherwise a path without ".." or
    // symbolic links.
    m_app = QFileInfo(m_app).canonicalFilePath();
    // A failure here keeps the other tests from running, so they do not each wait for a program
    // that cannot start.
    QVERIFY2(!m_app.isEmpty() && QFileInfo(m_app).isExecutable(), "build the darvel-academy target first");
}

QProcessEnvironment TstAppProcess::environment(const QString& home) const
{
    // Starts from the real environment, so that library paths and the like still reach the client;
    // only what follows differs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the client create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime folder is expected to exist and to be open to its owner only, so it is made here
    // with those permissions.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Values exported in the tester's own shell would otherwise be passed on to the client.
    env.remove(QStringLiteral("DARVEL_API_BASE"));
    env.remove(QStringLiteral("DARVEL_DATA_DIR"));
    return env;
}

void TstAppProcess::refusedCommandLine_data()
{
    // The name must be the one that QFETCH asks for in the test.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain http to a remote host")
        << QStringList { "--api-base", "http://example.com/api/v1/" };
    QTest::newRow("same, written with =") << QStringList { "--api-base=http://example.com/api/v1/" };
    // The host is the local machine here, so the scheme is the only ground left for a refusal.
    QTest::newRow("unsupported scheme") << QStringList { "--api-base", "ftp://127.0.0.1/api/v1/" };
}

void TstAppProcess::refusedCommandLine()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QProcess app;
    app.setProcessEnvironment(environment(home.path()));
    // Only the path is passed; the folder is not created, so that its absence at the end means
    // something.
    app.start(m_app, arguments + QStringList { "--data-dir", home.path() + QStringLiteral("/store") });
    QVERIFY(app.waitForFinished(30000));
    // Checked before the code, since the exit code of a crashed process says nothing.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 2);
    const QByteArray error = app.readAllStandardError();
    QVERIFY2(error.startsWith("darvel-academy: "), error.constData());
    // Together with the checks of start and end, one line break means that the message is a single
    // complete line.
    QCOMPARE(error.count('\n'), 1);
    QVERIFY(error.endsWith('\n'));
    // Refused before anything was opened.
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/store")));
}

void TstAppProcess::secondProcessHandsItsLinkToTheFirst()
{
    DemoServer server;
    QVERIFY(server.start());
    QTemporaryDir home;
    const QString dataDir = home.path() + QStringLiteral("/store");
    // The name is worked out from the data folder, so the two processes given the same folder meet
    // on it, and the test can try it as well.
    const QString channel = SingleInstance::channelName(dataDir);
    QProcessEnvironment env = environment(home.path());
    // Both processes get this, and the standard error of both is searched below.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("academy.instance.debug=true"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(m_app, { "--api-base", server.apiBase(), "--data-dir", dataDir });
    QVERIFY(first.waitForStarted(30000));
    // A failed check returns from the test at once, so the first process is stopped by a guard. It
    // gets 10 seconds to end in good order before it is killed, and removeServer() clears a socket
    // that a killed process may leave behind.
    auto stopFirst = qScopeGuard([&] {
        first.terminate();
        if (!first.waitForFinished(10000))
            first.kill();
        QLocalServer::removeServer(channel);
    });
    // Connects and drops the connection without sending anything, just to learn whether someone is
    // listening.
    const auto channelAnswers = [&] {
        QLocalSocket probe;
        probe.connectToServer(channel);
        const bool connected = probe.waitForConnected(200);
        probe.abort();
        return connected;
    };
    // A started process is not yet a listening one; without this wait the second process might
    // find nobody to give its link to.
    QTRY_VERIFY_WITH_TIMEOUT(channelAnswers(), 30000);
    QCOMPARE(first.state(), QProcess::Running);

    const QString link = QStringLiteral("darvelacademy://open/course_share/12");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(m_app, { link, "--api-base", server.apiBase(), "--data-dir", dataDir });
    // The second process has to end by itself, while the first must still be running afterwards.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("handed the start over to the running instance"));

    // The link is expected in quotation marks, so a longer or shortened one does not match.
    const QByteArray expectedLine = QByteArray("link: \"") + link.toUtf8() + '"';
    QByteArray firstLog;
    // Each read returns only what is new, so the pieces are added up until the line is complete;
    // it may arrive in parts.
    QTRY_VERIFY_WITH_TIMEOUT((firstLog += first.readAllStandardError()).contains(expectedLine), 10000);
    QVERIFY(firstLog.contains("received a link from another instance"));
    QCOMPARE(first.state(), QProcess::Running);

    // The first start made the executable the handler of darvelacademy: links.
    QFile entry(home.path() + QStringLiteral("/data/applications/darvel-academy.desktop"));
    // The running client writes the file in its own time, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(entry.exists(), 10000);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The leading line break ties the match to the start of a line. The quotation marks keep a
    // path with spaces together, "--" ends the options so that the link is not read as one, and %u
    // is where the desktop puts the link.
    const QByteArray execLine = QByteArray("\nExec=\"") + m_app.toUtf8() + "\" -- %u\n";
    QVERIFY(entry.readAll().contains(execLine));
}

void TstAppProcess::registerSchemeOption()
{
    QTemporaryDir home;
    QProcess app;
    app.setProcessEnvironment(environment(home.path()));
    // Neither a server nor a data folder is given; the option has to do its work and end without
    // them.
    app.start(m_app, { "--register-scheme" });
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);

    QFile entry(home.path() + QStringLiteral("/data/applications/darvel-academy.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY2(text.startsWith("[Desktop Entry]\n"), text.constData());
    const QByteArray execLine = QByteArray("\nExec=\"") + m_app.toUtf8() + "\" -- %u\n";
    QVERIFY2(text.contains(execLine), text.constData());
    // This is the line by which a desktop finds the program for darvelacademy: links.
    QVERIFY(text.contains("\nMimeType=x-scheme-handler/darvelacademy;\n"));
    QVERIFY(text.contains("\nType=Application\n"));
}

// The real executable starts, hands over to the layout and shows the home page with the demo
// server's data and pictures; its bundled fonts, icons and pictures are all found.
void TstAppProcess::reachesTheHomePageWithItsAssets()
{
    DemoServer server;
    QVERIFY(server.start());
    QTemporaryDir home;
    QProcessEnvironment env = environment(home.path());
    // waitForFinished() below relies on this; a client that stayed open would fail the test after
    // 60 seconds.
    env.insert(QStringLiteral("DARVEL_EXIT_WHEN_HOME_LOADED"), QStringLiteral("1"));
    env.insert(QStringLiteral("DARVEL_SPLASH_MS"), QStringLiteral("0"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(m_app,
              { "--api-base", server.apiBase(), "--data-dir", home.path() + QStringLiteral("/store") });
    QVERIFY(app.waitForFinished(60000));
    // Both streams are read after the end, so they hold the whole run; the error text doubles as
    // the message of a failed check.
    const QByteArray out = app.readAllStandardOutput();
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY2(out.contains("home loaded"), err.constData());
    // Searches for the path prefix of the bundled files, which a complaint about a missing one
    // would name.
    QVERIFY2(!err.contains(":/assets/"), err.constData());
    QVERIFY2(!err.contains("unknown icon"), err.constData());
}

// Replies no client should have to read (nested 100,000 deep, 50 MB) cost the real client nothing:
// it goes on to the home page. By default its log says nothing of requests and replies; asked for
// (QT_LOGGING_RULES), it writes them with the secrets masked.
void TstAppProcess::survivesHostileRepliesAndLogsLittle_data()
{
    QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES, "" for none
    QTest::newRow("default log") << QString();
    QTest::newRow("HTTP log asked for") << QStringLiteral("academy.http.debug=true");
}

void TstAppProcess::survivesHostileRepliesAndLogsLittle()
{
    QFETCH(QString, rules);
    DemoServer server;
    QVERIFY(server.start());
    // Both faults are set before the client starts, so they already apply to its first requests.
    server.setFault({ { "method", "GET" },
                      { "path", "settings" },
                      { "json", { { "status", true } } },
                      { "nest", 100000 } });
    server.setFault({ { "method", "GET" }, { "path", "is-enabled" }, { "body_bytes", 50 * 1024 * 1024 } });
    QTemporaryDir home;
    QProcessEnvironment env = environment(home.path());
    env.insert(QStringLiteral("DARVEL_EXIT_WHEN_HOME_LOADED"), QStringLiteral("1"));
    env.insert(QStringLiteral("DARVEL_SPLASH_MS"), QStringLiteral("0"));
    // environment() copies the tester's variables, and logging rules among them would spoil the
    // row for the default log.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    // In the default row the variable stays unset, rather than being set to an empty text.
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(m_app,
              { "--api-base", server.apiBase(), "--data-dir", home.path() + QStringLiteral("/store") });
    QVERIFY(app.waitForFinished(60000));
    const QByteArray out = app.readAllStandardOutput();
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    // Only the end of the log is shown on failure, as the whole could be very long.
    QVERIFY2(out.contains("home loaded"), err.right(2000).constData());
    // Both hostile replies were received (and refused) on the way.
    QCOMPARE(requestsTo(server, "GET", "settings").size(), std::size_t(1));
    // A count of one rules out both a request that was never made and a repeat after the refusal.
    QCOMPARE(requestsTo(server, "GET", "is-enabled").size(), std::size_t(1));
    if (rules.isEmpty()) {
        QVERIFY2(!err.contains("*** Request ***"), err.left(2000).constData());
        QVERIFY(!err.contains("*** Response ***"));
        QVERIFY(!err.contains("vendor id"));
    } else {
        QVERIFY(err.contains("*** Request ***"));
        QVERIFY(err.contains(" X-Team: ***"));
        // The masked header alone would not do: the real value must not turn up anywhere else in
        // the log either.
        QVERIFY(!err.contains(DemoServer::defaultTeam().toUtf8()));
        // The registration's device description goes out; its identifier is a digest.
        QVERIFY(err.contains("vendor_id: "));
    }
}

// A signed-in user who starts the client from a link stays signed in: the layout loads the user with
// the stored token, and a referral link (sign-up) is not opened for them.
void TstAppProcess::startsFromALinkStillSignedIn()
{
    DemoServer server;
    QVERIFY(server.start());
    QTemporaryDir home;
    const QString dataDir = home.path() + QStringLiteral("/store");
    // A previous run left this machine registered and signed in.
    QString token;
    {
        // The block ends before the client starts, so the setup's network objects are gone by
        // then.
        QNetworkAccessManager network;
        // A proxy set on the machine must not come between the test and its local server.
        network.setProxy(QNetworkProxy::NoProxy);
        // Sends a form and returns the parsed reply. A timeout gives a null value and unreadable
        // JSON a discarded one; neither is an object, so the is_object() checks below catch both.
        const auto post = [&](const QString& path, const QByteArray& body, const QByteArray& device) {
            QNetworkRequest request(QUrl(server.apiBase() + path));
            request.setRawHeader("X-Team", DemoServer::defaultTeam().toLatin1());
            request.setRawHeader("Accept", "application/json");
            if (!device.isEmpty())
                request.setRawHeader("X-Device", device);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            std::unique_ptr<QNetworkReply> reply(network.post(request, body));
            // Waits with the event loop running, without which the reply could not finish.
            if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 20000))
                return nlohmann::json();
            // The last argument turns exceptions off, so a bad reply becomes a value that can be
            // checked.
            return nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        };
        const auto device
            = post(QStringLiteral("devices"), "vendor_id=v&os=linux&device_type=desktop&version=1", {});
        // The type is checked first because get() throws for a value that is not a string.
        QVERIFY(device.is_object() && device["id"].is_string());
        const QByteArray deviceId = QByteArray::fromStdString(device["id"].get<std::string>());
        // The login carries the id from the registration, so the token is issued to the device
        // whose id is saved below. In the form, %40 stands for @.
        const auto login = post(QStringLiteral("auth/login"),
                                "email=student%40darvel.academy&password=Darvel%402026", deviceId);
        QVERIFY(login.is_object() && login["data"]["token"].is_string());
        token = QString::fromStdString(login["data"]["token"].get<std::string>());
        // Opens the store in the folder that the client is given later, which is how it finds the
        // id and the token.
        QVERIFY(CacheHelper::init(dataDir));
        // saveData() is a coroutine; waitFor() blocks until it is done, so the value is written
        // before the store is closed.
        QVERIFY(QCoro::waitFor(
            CacheHelper::saveData(QStringLiteral("xDeviceKey"), QString::fromLatin1(deviceId))));
        QVERIFY(QCoro::waitFor(CacheHelper::saveData(QStringLiteral("token"), token)));
        // Closed before the client opens the same folder from another process.
        CacheHelper::close();
    }
    // Drops the setup's own requests, so what is recorded from here on comes from the client.
    server.clearRequests();

    QProcessEnvironment env = environment(home.path());
    env.insert(QStringLiteral("DARVEL_EXIT_WHEN_HOME_LOADED"), QStringLiteral("1"));
    // Makes the client log its routes, which the checks below look for.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("academy.route.debug=true"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(m_app,
              { QStringLiteral("darvelacademy://open/user_referral/REF123"), "--api-base", server.apiBase(),
                "--data-dir", dataDir });
    QVERIFY(app.waitForFinished(60000));
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitCode(), 0);
    QVERIFY2(app.readAllStandardOutput().contains("home loaded"), err.right(2000).constData());
    // The first check shows that the routes are being logged at all; without it, the missing
    // sign-up route in the next one would prove nothing.
    QVERIFY2(err.contains("Route: /layout"), err.constData());
    QVERIFY2(!err.contains("Route: /registerSeparate"), err.constData());
    // The layout asked for the user with the stored token.
    QTRY_VERIFY_WITH_TIMEOUT(!requestsTo(server, "GET", "auth/user-data").empty(), 10000);
    // The header is compared with a digest of the token, so a failure does not print the token
    // itself. at(0) relies on the wait above having found a request.
    QCOMPARE(headerOf(requestsTo(server, "GET", "auth/user-data").at(0), QStringLiteral("Authorization")),
             std::optional<QString>(bearerDigest(token)));
}

// The test itself shows no window, so an application object without a GUI is enough; it supplies
// the event loop for the network and the folder that initTestCase() may start from.
QTEST_GUILESS_MAIN(TstAppProcess)
#include "tst_app_process.moc"
