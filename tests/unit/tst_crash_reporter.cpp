/*
 * Checks the crash reporter from the crash itself to the delivery of its report, and checks
 * scrubbing and pruning through static calls. The executable has two roles, chosen in main() by an
 * environment variable: with it set the process installs the handlers and dies, without it the
 * process runs the tests and starts copies of itself as the crashing child. The files in the
 * reports folder link the steps, so a test first seeds them or crashes a child, then sends or
 * tidies, then looks at pendingReports() again. Sending reports back through the finished signal,
 * so a spy is attached before sendPendingReports() and its two counts, sent and kept, are read
 * once it has fired.
 */
#include "local_http_stub.h"
#include "platform/crash/crash_reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <nlohmann/json.hpp>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {
// The test executable doubles as the crashing process: with this variable set it installs the
// reporter into the given data folder and dies in the way named by the first argument.
constexpr char childDataDirVariable[] = "TST_CRASH_CHILD_DATA_DIR";
// A stand-in for the sign-in token, present in the crashing process's memory and environment.
constexpr char secretToken[] = "toj_2v9k9g3b6b4t1a27XILEFP";

// Ends in the requested crash, or through _Exit with 3 when the handlers cannot be installed and 4
// when no crash took place. Both codes make a normal exit, so the parent's CrashExit check tells a
// failed setup from a real crash.
[[noreturn]] int crashChild(const QString& dataDir, const QByteArray& how)
{
#ifdef Q_OS_UNIX
    // No core file from a crash made on purpose.
    rlimit none { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);
#endif
    volatile const char* token = secretToken;
    (void)token;
    if (!CrashReporter::installHandlers(dataDir))
        std::_Exit(3);
    // The signals are raised directly because a real bad access or division by zero is undefined
    // behaviour, which a compiler may remove. The throw finds no catch here or in main(), so it
    // ends in std::terminate.
    if (how == "segv")
        std::raise(SIGSEGV);
    else if (how == "abort")
        std::abort();
    else if (how == "fpe")
        std::raise(SIGFPE);
    else if (how == "terminate")
        throw std::runtime_error("lesson index out of range");
    // Reached when `how` matches no branch, as with a missing argument, or when a raised signal
    // did not end the process.
    std::_Exit(4);
}

// Seeds one report, replacing any file of the same name. QVERIFY returns only from this helper, so
// after a failed open the test is marked as failed but the caller still runs on.
void writeReport(const QString& dataDir, const QString& name, const QByteArray& text)
{
    QDir().mkpath(CrashReporter::reportsFolder(dataDir));
    QFile file(QDir(CrashReporter::reportsFolder(dataDir)).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The destructor of `file` flushes and closes it on return, so the whole text is on disk
    // before the caller goes on.
    file.write(text);
}
} // namespace

// Keeps no members. Each test that touches the disk makes its own temporary data folder, so no
// report carries over from one row to the next.
class TstCrashReporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fatalErrorWritesAReport_data();
    void fatalErrorWritesAReport();
    void acceptedReportsAreDeleted_data();
    void acceptedReportsAreDeleted();
    void refusedEndpointSendsNothing_data();
    void refusedEndpointSendsNothing();
    void nothingPendingFinishesAtOnce();
    void nextStartSendsTheCrashReport();
    void scrubbed_data();
    void scrubbed();
    void tidyPrunesByAgeAndCount_data();
    void tidyPrunesByAgeAndCount();
};

// `how` becomes the child's first argument and must match a branch of crashChild(); `cause` is the
// line the report has to hold. The numbers 11, 6 and 8 are the Linux values of these signals.
void TstCrashReporter::fatalErrorWritesAReport_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QString>("cause");
    QTest::newRow("segmentation fault") << QByteArray("segv") << QStringLiteral("signal: 11 SIGSEGV");
    QTest::newRow("abort") << QByteArray("abort") << QStringLiteral("signal: 6 SIGABRT");
    QTest::newRow("floating point") << QByteArray("fpe") << QStringLiteral("signal: 8 SIGFPE");
    // Expects the readable type name and the what() text, not the SIGABRT in which std::terminate
    // ends by default.
    QTest::newRow("uncaught exception")
        << QByteArray("terminate")
        << QStringLiteral("exception: std::runtime_error: lesson index out of range");
}

void TstCrashReporter::fatalErrorWritesAReport()
{
#ifndef Q_OS_UNIX
    QSKIP("the crashing child relies on POSIX signals");
#else
    QFETCH(QByteArray, how);
    QFETCH(QString, cause);
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());

    QProcess child;
    // The child inherits the whole environment so that it can start as this process did. Two
    // variables are added: the one that sends main() into crashChild(), and the token that must
    // not turn up in the report.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childDataDirVariable), dataDir.path());
    env.insert(QStringLiteral("DARVEL_TOKEN_FOR_TEST"), QLatin1String(secretToken));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(how) });
    // A child that hangs while handling its crash fails the test after 30 seconds instead of
    // blocking the run.
    QVERIFY(child.waitForFinished(30000));
    // The default action still ends the process: the reporter only looks on.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QStringList reports = CrashReporter::pendingReports(dataDir.path());
    // Exactly one file is expected, also for the exception row, where the abort that follows
    // std::terminate must not add a second report.
    QCOMPARE(reports.size(), 1);
    // The stamp has a fixed width, for example 20260101T100000Z.txt, so sorting by name is the
    // same as sorting by time.
    QVERIFY(QFileInfo(reports.first()).fileName().contains(QRegularExpression("^\\d{8}T\\d{6}Z\\.txt$")));
    QFile file(reports.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Darvel Academy crash report\n")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression("\ntime: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\n")),
             qPrintable(text));
    // Only the start of the version line is matched, because the build number follows on the same
    // line.
    QVERIFY2(text.contains(QStringLiteral("\nversion: ") + QStringLiteral(ACADEMY_VERSION)),
             qPrintable(text));
    // The newline in front ties the cause to the start of a line, so the same words inside a
    // backtrace frame would not do.
    QVERIFY2(text.contains(u'\n' + cause), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nbacktrace:\n")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String(secretToken)));
    // The mask leaves just the read bits of group and others, and both must be off: a report is
    // private to its owner.
    QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
#endif
}

// `deleted` settles both the counts in finished and the files left. The 2xx rows remove the
// reports; a server error and a missing page both keep them for a later try.
void TstCrashReporter::acceptedReportsAreDeleted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("200 accepted") << 200 << true;
    QTest::newRow("201 accepted") << 201 << true;
    QTest::newRow("500 kept") << 500 << false;
    QTest::newRow("404 kept") << 404 << false;
}

void TstCrashReporter::acceptedReportsAreDeleted()
{
    QFETCH(int, status);
    QFETCH(bool, deleted);
    QTemporaryDir dataDir;
    // The version 0.9.0 (build 7) is written into the report so that the check on the JSON can
    // prove it is read from the text, not taken from the running program.
    writeReport(
        dataDir.path(), QStringLiteral("20260101T100000Z.txt"),
        "Darvel Academy crash report\ntime: 2026-01-01T10:00:00Z\nversion: 0.9.0 (build 7)\nos: windows\n"
        "signal: 11 SIGSEGV\nbacktrace:\nframe\n");
    // Carries Arabic text to show that non-ASCII messages pass unharmed from the file through JSON
    // to the request body.
    writeReport(dataDir.path(), QStringLiteral("20260102T100000Z.txt"),
                "Darvel Academy crash report\nversion: 1.0.0\nexception: std::bad_alloc: نفاد الذاكرة\n");
    // Lacks the .txt suffix, so it must be neither sent, counted nor deleted.
    writeReport(dataDir.path(), QStringLiteral("notes.log"), "not a report");

    LocalHttpStub server;
    QVERIFY(server.listen());
    server.answer(status, "{}");
    CrashReporter reporter(dataDir.path(), QUrl(server.url(QStringLiteral("/api/v1/crash-reports"))));
    // Must be connected before sending, or a finished signal emitted during the call would be
    // missed.
    QSignalSpy finished(&reporter, &CrashReporter::finished);
    reporter.sendPendingReports();
    QTRY_COMPARE(finished.count(), 1);
    // The first argument counts reports sent, the second those kept: status 200 gives 2 and 0,
    // status 500 gives 0 and 2.
    QCOMPARE(finished.at(0).at(0).toInt(), deleted ? 2 : 0);
    QCOMPARE(finished.at(0).at(1).toInt(), deleted ? 0 : 2);

    // Oldest first, one POST of JSON per report.
    QCOMPARE(server.requests().size(), 2);
    // Two requests are required in the failing rows too, so a refusal of the first report does not
    // hold back the second.
    const auto first = nlohmann::json::parse(server.requests().at(0).body.toStdString());
    QCOMPARE(server.requests().at(0).method, QByteArray("POST"));
    QCOMPARE(server.requests().at(0).path, QByteArray("/api/v1/crash-reports"));
    // Header names are case-insensitive in HTTP, so the headers are lowered before the search.
    QVERIFY(server.requests().at(0).headers.toLower().contains("content-type: application/json"));
    QVERIFY(
        QString::fromStdString(first.at("report").get<std::string>()).contains(QStringLiteral("SIGSEGV")));
    QCOMPARE(QString::fromStdString(first.at("version").get<std::string>()),
             QStringLiteral("0.9.0 (build 7)"));
    QVERIFY(!first.at("os").get<std::string>().empty());
    const auto second = nlohmann::json::parse(server.requests().at(1).body.toStdString());
    QVERIFY(QString::fromStdString(second.at("report").get<std::string>())
                .contains(QStringLiteral("نفاد الذاكرة")));

    QCOMPARE(CrashReporter::pendingReports(dataDir.path()).size(), deleted ? 0 : 2);
    QVERIFY(QFile::exists(QDir(CrashReporter::reportsFolder(dataDir.path())).filePath("notes.log")));
}

void TstCrashReporter::refusedEndpointSendsNothing_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("plain http to a remote host") << "http://crash.example.com/reports";
    QTest::newRow("not a web address") << "file:///tmp/reports";
    QTest::newRow("empty") << "";
}

void TstCrashReporter::refusedEndpointSendsNothing()
{
    QFETCH(QString, endpoint);
    QTemporaryDir dataDir;
    writeReport(dataDir.path(), QStringLiteral("20260101T100000Z.txt"), "Darvel Academy crash report\n");

    CrashReporter reporter(dataDir.path(), QUrl(endpoint));
    QSignalSpy finished(&reporter, &CrashReporter::finished);
    // This both silences the warning and demands it: QTest fails the test if no such message
    // arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not sending crash reports"));
    reporter.sendPendingReports();
    QTRY_COMPARE(finished.count(), 1);
    // A refused endpoint still ends in finished, with nothing sent and the one report counted as
    // kept, so a caller waiting for the signal is not left hanging.
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QCOMPARE(finished.at(0).at(1).toInt(), 1);
    QCOMPARE(CrashReporter::pendingReports(dataDir.path()).size(), 1);
}

// The test never creates the reports folder, so a missing folder has to count as an empty one and
// still lead to finished with two zeros.
void TstCrashReporter::nothingPendingFinishesAtOnce()
{
    QTemporaryDir dataDir;
    LocalHttpStub server;
    QVERIFY(server.listen());
    CrashReporter reporter(dataDir.path(), QUrl(server.url(QStringLiteral("/reports"))));
    QSignalSpy finished(&reporter, &CrashReporter::finished);
    reporter.sendPendingReports();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
    QCOMPARE(finished.at(0).at(1).toInt(), 0);
    QVERIFY(server.requests().isEmpty());
}

// Follows one real report over two starts: the first send meets a 500 and keeps it, the second
// meets a 200 and removes it.
void TstCrashReporter::nextStartSendsTheCrashReport()
{
#ifndef Q_OS_UNIX
    QSKIP("the crashing child relies on POSIX signals");
#else
    QTemporaryDir dataDir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(childDataDirVariable), dataDir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("segv") });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(CrashReporter::pendingReports(dataDir.path()).size(), 1);

    LocalHttpStub server;
    QVERIFY(server.listen());
    const QUrl endpoint(server.url(QStringLiteral("/api/v1/crash-reports")));

    // A server error keeps the report for the start after.
    server.answer(500, "{\"message\":\"busy\"}");
    {
        // The inner scope destroys this reporter before the next one is made, so the retry can
        // rely only on the file on disk.
        CrashReporter reporter(dataDir.path(), endpoint);
        QSignalSpy finished(&reporter, &CrashReporter::finished);
        reporter.sendPendingReports();
        QTRY_COMPARE(finished.count(), 1);
    }
    QCOMPARE(CrashReporter::pendingReports(dataDir.path()).size(), 1);

    server.answer(200, "{}");
    CrashReporter reporter(dataDir.path(), endpoint);
    QSignalSpy finished(&reporter, &CrashReporter::finished);
    reporter.sendPendingReports();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QCOMPARE(CrashReporter::pendingReports(dataDir.path()).size(), 0);

    QCOMPARE(server.requests().size(), 2);
    // Index 1 is the retry, as each start made one request. The version must be this build's,
    // since the child was this same executable.
    const auto body = nlohmann::json::parse(server.requests().at(1).body.toStdString());
    QCOMPARE(QString::fromStdString(body.at("version").get<std::string>()),
             QStringLiteral(ACADEMY_VERSION " (build %1)").arg(ACADEMY_BUILD_NUMBER));
    QVERIFY(QString::fromStdString(body.at("report").get<std::string>())
                .contains(QStringLiteral("signal: 11 SIGSEGV")));
#endif
}

// The rows fix three rules: a path shrinks to its file name with any offset kept, the account name
// becomes <user> in either case, and other text stays as it is.
void TstCrashReporter::scrubbed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The home folder and account of this run are /home/samira and "samira" (set below).
    QTest::newRow("backtrace in the home folder")
        << "/home/samira/apps/darvel/darvel-academy(+0x1a2b)[0x55d0c0de1a2b]"
        << "darvel-academy(+0x1a2b)[0x55d0c0de1a2b]";
    QTest::newRow("system library") << "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(+0x2f3)[0x7f00]"
                                    << "libQt6Core.so.6(+0x2f3)[0x7f00]";
    QTest::newRow("path inside a message")
        << "exception: std::runtime_error: cannot open /home/samira/Documents/notes.pdf (No such file)"
        << "exception: std::runtime_error: cannot open notes.pdf (No such file)";
    // Backslash paths outside the HOME set by the test are shortened as well, so the rule cannot
    // rest on HOME alone.
    QTest::newRow("windows profile") << "at C:\\Users\\Samira\\AppData\\Local\\x.dll"
                                     << "at x.dll";
    QTest::newRow("the account name alone") << "owner samira, group Samira"
                                            << "owner <user>, group <user>";
    // The extra letter makes it a different word, so only whole-word matches are replaced.
    QTest::newRow("a word that contains the name stays") << "samiras"
                                                         << "samiras";
    QTest::newRow("nothing personal") << "signal: 11 SIGSEGV at 0x0\nversion: 1.0.0 (build 1)"
                                      << "signal: 11 SIGSEGV at 0x0\nversion: 1.0.0 (build 1)";
    QTest::newRow("slashes that are no path") << "and/or 1/2"
                                              << "and/or 1/2";
}

void TstCrashReporter::scrubbed()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QByteArray home = qgetenv("HOME");
    const QByteArray user = qgetenv("USER");
    qputenv("HOME", "/home/samira");
    qputenv("USER", "samira");
    const QString result = CrashReporter::scrubbed(text);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed values to later tests.
    qputenv("HOME", home);
    qputenv("USER", user);
    QCOMPARE(result, expected);
}

void TstCrashReporter::tidyPrunesByAgeAndCount_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kept");
    // Must equal the time passed to tidyPendingReports() below, as the ages are counted from it.
    // For example, name(1) gives 20260228T120000Z.txt.
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    auto name = [now](int daysAgo) -> QString {
        return now.addDays(-daysAgo).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
            + QStringLiteral(".txt");
    };
    QTest::newRow("recent reports stay")
        << QStringList { name(2), name(1) } << QStringList { name(2), name(1) };
    // The limit is tested from both sides, with 31 days removed and 29 kept; no row fixes what
    // happens at exactly thirty.
    QTest::newRow("older than thirty days go")
        << QStringList { name(45), name(31), name(29), name(0) } << QStringList { name(29), name(0) };
    // Filled from the oldest to the newest, so mid(2) drops the reports that are 12 and 11 days
    // old and leaves ten.
    QStringList twelve;
    for (int i = 12; i >= 1; --i)
        twelve << name(i);
    QTest::newRow("only the ten newest stay") << twelve << twelve.mid(2);
}

void TstCrashReporter::tidyPrunesByAgeAndCount()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, kept);
    QTemporaryDir dataDir;
    for (const QString& n : names)
        writeReport(dataDir.path(), n, "Darvel Academy crash report\nsignal: 11 SIGSEGV\n");
    // Dated more than a year before the given time, so it would go by age if the suffix were not
    // looked at.
    writeReport(dataDir.path(), QStringLiteral("20250101T000000Z.log"), "not a report");
    // The time is an argument, so the result does not depend on the day the test runs.
    CrashReporter::tidyPendingReports(dataDir.path(), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    QStringList left;
    for (const QString& path : CrashReporter::pendingReports(dataDir.path()))
        left << QFileInfo(path).fileName();
    // Compares the order as well: pendingReports() has to list the oldest first, as `kept` does.
    QCOMPARE(left, kept);
    // Only reports are touched.
    QVERIFY(
        QFile::exists(QDir(CrashReporter::reportsFolder(dataDir.path())).filePath("20250101T000000Z.log")));
}

int main(int argc, char* argv[])
{
    // Read before QCoreApplication is created, so the child crashes without any application or
    // test set up. An empty value counts as not set, and crashChild() does not return, so a child
    // never goes on to run the tests.
    const QString childDataDir = qEnvironmentVariable(childDataDirVariable);
    if (!childDataDir.isEmpty())
        crashChild(childDataDir, argc > 1 ? QByteArray(argv[1]) : QByteArray());

    QCoreApplication app(argc, argv);
    TstCrashReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crash_reporter.moc"
