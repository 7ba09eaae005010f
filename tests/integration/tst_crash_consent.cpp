#include "configration.h"
#include "core/utils/holders.h"
#include "platform/crash/crash_reporter.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"
#include "support/client_env.h"
#include "support/demo_server.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Crash reports and the user's consent, against the demo academy: asked once when a report is
// waiting, sent only when allowed, to the endpoint under the API base in use, without the user's
// folders or name.
class TstCrashConsent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void waitingReportAsksOnceThenSends();
    void declinedReportsAreDeletedUnsent();
    void questionClosedIsAskedAgainNextStart();
    void nothingWaitingAsksNothing();

private:
    CrashReportCubit& cubit() { return CrashReportCubit::get(); }
    nlohmann::json received() { return m_server.control("GET", QStringLiteral("crash-reports")); }
    // A report as the crash handler writes it, by a process run from the user's home folder.
    void writeReport(const QString& name);
    // Runs the start of the next process: new holders, the same store.
    void nextStart();

    DemoServer m_server;
    std::unique_ptr<ClientEnv> m_env;
    QTemporaryDir m_home;
    QString m_homePath;
    QByteArray m_saved[2];
};

void TstCrashConsent::initTestCase()
{
    QVERIFY(m_server.start());
    // The user "samira.k" with her own home folder.
    m_homePath = m_home.filePath(QStringLiteral("home/samira.k"));
    QVERIFY(QDir().mkpath(m_homePath));
    m_saved[0] = qgetenv("HOME");
    m_saved[1] = qgetenv("USER");
    qputenv("HOME", m_homePath.toUtf8());
    qputenv("USER", "samira.k");
}

void TstCrashConsent::cleanupTestCase()
{
    qputenv("HOME", m_saved[0]);
    qputenv("USER", m_saved[1]);
}

void TstCrashConsent::init()
{
    m_server.control("DELETE", QStringLiteral("crash-reports"));
    m_env = std::make_unique<ClientEnv>();
    m_env->setUp(m_server.apiBase());
}

void TstCrashConsent::cleanup()
{
    AppHolders::reset();
    m_env.reset();
}

void TstCrashConsent::writeReport(const QString& name)
{
    const QString folder = CrashReporter::reportsFolder(m_env->dataDir());
    QVERIFY(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray home = m_homePath.toUtf8();
    file.write(
        "Darvel Academy crash report\ntime: 2026-01-01T10:00:00Z\nversion: 0.9.0 (build 7)\nos: debian\n"
        "exception: std::runtime_error: cannot open "
        + home
        + "/Documents/lesson 3.pdf for samira.k\n"
          "backtrace:\n"
        + home
        + "/apps/darvel-academy(+0x1a2b)[0x55d0c0de1a2b]\n"
          "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(+0x2f3)[0x7f0011223344]\n");
}

void TstCrashConsent::nextStart()
{
    AppHolders::reset();
    cubit().startUp(QDateTime::currentDateTimeUtc());
}

void TstCrashConsent::waitingReportAsksOnceThenSends()
{
    writeReport(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z.txt'")));
    cubit().startUp();
    auto* question = dynamic_cast<const CrashReportConsentState*>(&cubit().state());
    QVERIFY(question);
    QVERIFY(question->afterCrash);
    QCOMPARE(question->waiting, 1);
    // Nothing leaves before the answer.
    QCOMPARE(received().size(), size_t(0));
    QVERIFY(!CrashReportCubit::consent().has_value());

    cubit().setConsent(true);
    QVERIFY(cubit().state().is<CrashReportIdleState>());
    QCOMPARE(CrashReportCubit::consent(), std::optional<bool>(true));
    QTRY_COMPARE(received().size(), size_t(1));
    QTRY_COMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 0);
    QCOMPARE(m_env->feedback.successMessages(),
             QStringList { QStringLiteral("سيُرسل البرنامج تقارير الأعطال لمساعدتنا على إصلاحها.") });

    // What the academy received: the report, without the home folder or the account name.
    const nlohmann::json report = received().at(0);
    const QString text = QString::fromStdString(report.at("report").get<std::string>());
    QVERIFY2(text.contains(QStringLiteral("cannot open lesson 3.pdf for <user>")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\ndarvel-academy(+0x1a2b)[0x55d0c0de1a2b]\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nlibQt6Core.so.6(+0x2f3)")), qPrintable(text));
    QVERIFY(!text.contains(m_homePath));
    QVERIFY(!text.contains(QStringLiteral("samira"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("/home")));
    QCOMPARE(report.at("version").get<std::string>(), "0.9.0 (build 7)");
    // The endpoint is the one under the API base in use.
    QCOMPARE(AppConfiguration::crashReportEndpoint(), m_server.apiBase() + QStringLiteral("crash-reports"));

    // The next start sends a new report without asking again.
    writeReport(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z.txt'")));
    nextStart();
    QVERIFY(cubit().state().is<CrashReportIdleState>());
    QTRY_COMPARE(received().size(), size_t(2));
}

void TstCrashConsent::declinedReportsAreDeletedUnsent()
{
    writeReport(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z.txt'")));
    cubit().startUp();
    QVERIFY(cubit().state().is<CrashReportConsentState>());
    cubit().setConsent(false);
    QCOMPARE(CrashReportCubit::consent(), std::optional<bool>(false));
    QCOMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 0);
    QCOMPARE(m_env->feedback.successMessages(),
             QStringList { QStringLiteral("لن يُرسل البرنامج أي تقرير عن الأعطال.") });

    // Later reports are deleted at start, without a question.
    writeReport(QStringLiteral("20990101T000000Z.txt"));
    nextStart();
    QVERIFY(cubit().state().is<CrashReportIdleState>());
    QCOMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(received().size(), size_t(0));
}

void TstCrashConsent::questionClosedIsAskedAgainNextStart()
{
    writeReport(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z.txt'")));
    cubit().startUp();
    QVERIFY(cubit().state().is<CrashReportConsentState>());
    cubit().dismiss();
    QVERIFY(cubit().state().is<CrashReportIdleState>());
    QVERIFY(!CrashReportCubit::consent().has_value());
    QCOMPARE(CrashReporter::pendingReports(m_env->dataDir()).size(), 1);
    nextStart();
    QVERIFY(cubit().state().is<CrashReportConsentState>());
}

void TstCrashConsent::nothingWaitingAsksNothing()
{
    cubit().startUp();
    QVERIFY(cubit().state().is<CrashReportIdleState>());
    // The choice can still be made from the menu.
    cubit().askFromSettings();
    auto* question = dynamic_cast<const CrashReportConsentState*>(&cubit().state());
    QVERIFY(question);
    QVERIFY(!question->afterCrash);
    QCOMPARE(question->waiting, 0);
}

QTEST_GUILESS_MAIN(TstCrashConsent)
#include "tst_crash_consent.moc"
