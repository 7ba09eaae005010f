#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// Crash reports: a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS), an exception that
// reaches std::terminate, or on Windows an unhandled structured exception writes a small text
// report (time, version, cause, backtrace) into <data folder>/crash-reports/. At the next start
// the waiting reports are tidied (old ones pruned, folders and user names taken out) and, when
// the user agreed, sent to the endpoint under the API base; each one the server accepted is
// deleted.
//
// A report holds no memory contents and no environment, so it never carries the sign-in token.
class CrashReporter : public QObject
{
    Q_OBJECT
public:
    // Reports read for sending are cut at this size.
    static constexpr qint64 maxReportBytes = 256 * 1024;
    // Reports sent per start; the rest wait for the next one.
    static constexpr int maxReportsPerStart = 20;
    // Waiting reports older than this, or beyond this many (the newest are kept), are deleted.
    static constexpr int maxReportAgeDays = 30;
    static constexpr int maxWaitingReports = 10;

    // Uses AppConfiguration::dataDir() and AppConfiguration::crashReportEndpoint().
    explicit CrashReporter(QObject* parent = nullptr);
    CrashReporter(const QString& dataDir, const QUrl& endpoint, QObject* parent = nullptr);
    ~CrashReporter() override;

    // Installs the process-wide handlers; reports go to reportsFolder(dataDir). Everything the
    // handlers need is prepared here, so that the crash path only uses async-signal-safe calls.
    static bool installHandlers(const QString& dataDir);
    static QString reportsFolder(const QString& dataDir);
    // The reports folder as the Windows crash path joins file names to it: backslashes and a
    // trailing one; empty when it is too long for the buffer the crash path uses.
    static QString windowsFolderPrefix(const QString& folder);
    // The report files waiting to be sent, oldest first.
    static QStringList pendingReports(const QString& dataDir);
    // Deletes waiting reports older than maxReportAgeDays (by the time in their name) and all but
    // the newest maxWaitingReports, and takes personal folders and names out of the rest.
    static void tidyPendingReports(const QString& dataDir, const QDateTime& now);
    static void deletePendingReports(const QString& dataDir);
    // `text` without the user's folders and names: directories of every path are dropped (a
    // backtrace keeps its file names), the home folder and the account name become "~" and
    // "<user>".
    static QString scrubbed(const QString& text);

    // Sends the pending reports one after the other in the background, then emits finished().
    // Nothing is sent to an endpoint that is neither https nor loopback http.
    void sendPendingReports();
    // The request body of one report: {"report", "version", "os"}, scrubbed; nothing when unreadable.
    static std::optional<QByteArray> requestBody(const QString& reportPath);

    QUrl endpoint() const { return m_endpoint; }

Q_SIGNALS:
    // `sent` reports were accepted and deleted; `kept` stay for a later start.
    void finished(int sent, int kept);

private:
    void sendNext();

    QString m_dataDir;
    QUrl m_endpoint;
    QNetworkAccessManager* m_network = nullptr;
    QStringList m_queue;
    int m_sent = 0;
    int m_kept = 0;
    bool m_running = false;
};
