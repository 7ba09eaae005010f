#include "demo_server.h"
#include "platform/single_instance/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real client executable: its command line, the hand-over between two processes that
// share a data folder, and the link scheme registration.
class TstAppProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void refusedCommandLine_data();
    void refusedCommandLine();
    void secondProcessHandsItsLinkToTheFirst();
    void registerSchemeOption();
    void reachesTheHomePageWithItsAssets();

private:
    // A process environment whose per-user folders are inside `home`, so nothing of the real
    // user's desktop is touched.
    QProcessEnvironment environment(const QString& home) const;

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
    m_app = QFileInfo(m_app).canonicalFilePath();
    QVERIFY2(!m_app.isEmpty() && QFileInfo(m_app).isExecutable(), "build the darvel-academy target first");
}

QProcessEnvironment TstAppProcess::environment(const QString& home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Crash reports, should there be any, stay on this machine.
    env.insert(QStringLiteral("DARVEL_CRASH_ENDPOINT"), QStringLiteral("http://127.0.0.1:9/crash-reports"));
    env.remove(QStringLiteral("DARVEL_API_BASE"));
    env.remove(QStringLiteral("DARVEL_DATA_DIR"));
    return env;
}

void TstAppProcess::refusedCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain http to a remote host")
        << QStringList { "--api-base", "http://example.com/api/v1/" };
    QTest::newRow("same, written with =") << QStringList { "--api-base=http://example.com/api/v1/" };
    QTest::newRow("unsupported scheme") << QStringList { "--api-base", "ftp://127.0.0.1/api/v1/" };
}

void TstAppProcess::refusedCommandLine()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QProcess app;
    app.setProcessEnvironment(environment(home.path()));
    app.start(m_app, arguments + QStringList { "--data-dir", home.path() + QStringLiteral("/store") });
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 2);
    const QByteArray error = app.readAllStandardError();
    QVERIFY2(error.startsWith("darvel-academy: "), error.constData());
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
    const QString channel = SingleInstance::channelName(dataDir);
    QProcessEnvironment env = environment(home.path());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("academy.instance.debug=true"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(m_app, { "--api-base", server.apiBase(), "--data-dir", dataDir });
    QVERIFY(first.waitForStarted(30000));
    auto stopFirst = qScopeGuard([&] {
        first.terminate();
        if (!first.waitForFinished(10000))
            first.kill();
        QLocalServer::removeServer(channel);
    });
    const auto channelAnswers = [&] {
        QLocalSocket probe;
        probe.connectToServer(channel);
        const bool connected = probe.waitForConnected(200);
        probe.abort();
        return connected;
    };
    QTRY_VERIFY_WITH_TIMEOUT(channelAnswers(), 30000);
    QCOMPARE(first.state(), QProcess::Running);

    const QString link = QStringLiteral("darvelacademy://open/course_share/12");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(m_app, { link, "--api-base", server.apiBase(), "--data-dir", dataDir });
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("handed the start over to the running instance"));

    const QByteArray expectedLine = QByteArray("link: \"") + link.toUtf8() + '"';
    QByteArray firstLog;
    QTRY_VERIFY_WITH_TIMEOUT((firstLog += first.readAllStandardError()).contains(expectedLine), 10000);
    QVERIFY(firstLog.contains("received a link from another instance"));
    QCOMPARE(first.state(), QProcess::Running);

    // The first start made the executable the handler of darvelacademy: links.
    QFile entry(home.path() + QStringLiteral("/data/applications/darvel-academy.desktop"));
    QTRY_VERIFY_WITH_TIMEOUT(entry.exists(), 10000);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray execLine = QByteArray("\nExec=\"") + m_app.toUtf8() + "\" -- %u\n";
    QVERIFY(entry.readAll().contains(execLine));
}

void TstAppProcess::registerSchemeOption()
{
    QTemporaryDir home;
    QProcess app;
    app.setProcessEnvironment(environment(home.path()));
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
    env.insert(QStringLiteral("DARVEL_EXIT_WHEN_HOME_LOADED"), QStringLiteral("1"));
    env.insert(QStringLiteral("DARVEL_SPLASH_MS"), QStringLiteral("0"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(m_app, { "--api-base", server.apiBase(), "--data-dir", home.path() + QStringLiteral("/store") });
    QVERIFY(app.waitForFinished(60000));
    const QByteArray out = app.readAllStandardOutput();
    const QByteArray err = app.readAllStandardError();
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY2(out.contains("home loaded"), err.constData());
    QVERIFY2(!err.contains(":/assets/"), err.constData());
    QVERIFY2(!err.contains("unknown icon"), err.constData());
}

QTEST_GUILESS_MAIN(TstAppProcess)
#include "tst_app_process.moc"
