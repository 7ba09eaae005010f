/*
 * Records a fatal crash as a small text file and, on a later start, cleans those files and uploads
 * them. installHandlers fills the fixed buffers before it registers the handlers; the signal,
 * exception and terminate handlers share g_writing and each go through beginReport, a cause line,
 * writeBacktrace and closeReport. The crash half and the sending half meet in the reports folder:
 * pendingReports finds the files by name, tidyPendingReports prunes and scrubs them, and
 * sendPendingReports queues them for sendNext, which posts one at a time. A file the server
 * accepts is removed, any other waits for a later start.
 */
#include "platform/crash/crash_reporter.h"

#include "configration.h"
#include "data/sources/api/gateway_network.h"
#include "platform/crash/crash_report_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTimeZone>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <typeinfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ACADEMY_HAVE_BACKTRACE 1
#endif
#endif

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define ACADEMY_HAVE_DEMANGLE 1
#endif

Q_LOGGING_CATEGORY(lcCrash, "academy.crash")

// ---- The crash path -------------------------------------------------------------------------
// Everything below runs in a process that is going down, possibly inside a signal handler: no
// allocation, no locks, no Qt. The folder and version are copied into fixed buffers beforehand.
namespace {

// The reports folder with a trailing separator; longer folders get no reports.
constexpr size_t maxFolderLength = 1024;
#if defined(Q_OS_WIN)
wchar_t g_folder[maxFolderLength];
#else
char g_folder[maxFolderLength];
#endif
char g_version[96];
char g_os[16];
// Set by the first handler that runs and not cleared again. A second crash, in another thread or
// inside the handler itself, finds it set, skips the report and goes on to end the process, so a
// failing handler cannot loop.
std::atomic_flag g_writing = ATOMIC_FLAG_INIT;

#if defined(Q_OS_WIN)
using ReportFile = HANDLE;
// INVALID_HANDLE_VALUE is an integer cast to a pointer, which a constexpr cannot hold; hence plain
// const here and constexpr in the other branch.
const ReportFile invalidReportFile = INVALID_HANDLE_VALUE;
#else
using ReportFile = int;
constexpr ReportFile invalidReportFile = -1;
#endif

// Callers get no result: when a write fails, the rest of this piece is dropped and the report goes
// on with the next one.
void writeBytes(ReportFile file, const char* data, size_t size)
{
#if defined(Q_OS_WIN)
    DWORD written = 0;
    WriteFile(file, data, DWORD(size), &written, nullptr);
#else
    // write() may take fewer bytes than asked. If it takes 12 of 30, the pointer moves on by 12
    // and the next round offers the remaining 18.
    while (size > 0) {
        const ssize_t n = ::write(file, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
#endif
}

void writeText(ReportFile file, const char* text)
{
    writeBytes(file, text, std::strlen(text));
}

// Joins the folder prefix and a name made from the time, and creates the file only if it does not
// exist yet, so an earlier report is not overwritten. When the name is taken, the next attempt
// adds its number: "20260314T101502Z.txt", then "20260314T101502Z-1.txt". After ten taken names it
// gives up with the invalid value.
ReportFile openReport(const CrashReportText::UtcTime& time)
{
    char name[CrashReportText::fileNameCapacity];
#if defined(Q_OS_WIN)
    wchar_t path[maxFolderLength + CrashReportText::fileNameCapacity];
    size_t folderLength = 0;
    while (g_folder[folderLength] && folderLength < maxFolderLength) {
        path[folderLength] = g_folder[folderLength];
        ++folderLength;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        const size_t length = CrashReportText::fileName(name, time, attempt);
        // The name holds only ASCII digits, letters and punctuation, so widening it character by
        // character needs no conversion call.
        for (size_t i = 0; i < length; ++i)
            path[folderLength + i] = wchar_t(name[i]);
        path[folderLength + length] = 0;
        HANDLE file
            = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only "file exists" is worth another name. Success and every other error return at once,
        // the latter as the invalid handle.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
#else
    char path[maxFolderLength + CrashReportText::fileNameCapacity];
    const size_t folderLength = std::strlen(g_folder);
    std::memcpy(path, g_folder, folderLength);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const size_t length = CrashReportText::fileName(name, time, attempt);
        std::memcpy(path + folderLength, name, length);
        path[folderLength + length] = 0;
        // O_EXCL makes open() fail with EEXIST on an existing name, which is what moves the loop
        // on. Mode 0600 keeps the report readable by its owner alone.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
#endif
}

void closeReport(ReportFile file)
{
#if defined(Q_OS_WIN)
    CloseHandle(file);
#else
    ::close(file);
#endif
}

// Writes the report header; the caller adds the cause and the backtrace, then closes.
ReportFile beginReport()
{
    // The folder buffer is all zero until installHandlers has filled it, so an empty one means
    // there is nowhere to write.
    if (!g_folder[0])
        return invalidReportFile;
    const long long now = (long long)std::time(nullptr);
    const CrashReportText::UtcTime time = CrashReportText::utcTime(now);
    const ReportFile file = openReport(time);
    if (file == invalidReportFile)
        return file;
    char stamp[CrashReportText::timeCapacity];
    const size_t length = CrashReportText::formatTime(stamp, time, false);
    writeText(file, "Darvel Academy crash report\ntime: ");
    writeBytes(file, stamp, length);
    writeText(file, "\nversion: ");
    writeText(file, g_version);
    writeText(file, "\nos: ");
    writeText(file, g_os);
    writeText(file, "\n");
    return file;
}

void writeBacktrace(ReportFile file)
{
#if defined(ACADEMY_HAVE_BACKTRACE)
    // backtrace_symbols_fd writes straight to the descriptor; backtrace_symbols would allocate its
    // result, which the crash path must not do. Stacks deeper than 64 frames are cut.
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    writeText(file, "backtrace:\n");
    ::backtrace_symbols_fd(frames, count, file);
#elif defined(Q_OS_WIN)
    void* frames[62];
    const USHORT count = CaptureStackBackTrace(0, 62, frames, nullptr);
    writeText(file, "backtrace:\n");
    // One character more than the formatter needs, because the newline is put behind the digits
    // and both go out in a single write.
    char line[CrashReportText::numberCapacity + 1];
    for (USHORT i = 0; i < count; ++i) {
        const size_t length = CrashReportText::formatHex(line, (unsigned long long)(quintptr)frames[i]);
        line[length] = '\n';
        writeBytes(file, line, length + 1);
    }
#else
    writeText(file, "backtrace: not available on this platform\n");
#endif
}

#if !defined(Q_OS_WIN)
const int fatalSignals[] = { SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS };

// Returns literals from a switch because strsignal() is not async-signal-safe.
const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGBUS:
        return "SIGBUS";
    default:
        return "signal";
    }
}

void onFatalSignal(int sig, siginfo_t* info, void*)
{
    // Whoever finds the flag already set writes nothing and falls through to the default action
    // below.
    if (!g_writing.test_and_set()) {
        const ReportFile file = beginReport();
        if (file != invalidReportFile) {
            // Only a fault raised by the hardware has a meaningful address.
            const bool hasAddress = info && info->si_code > 0 && (sig == SIGSEGV || sig == SIGBUS);
            char cause[CrashReportText::causeCapacity];
            // The formatter fills `cause` while the arguments are evaluated, so the text is
            // complete before writeBytes starts and the length always belongs to it.
            writeBytes(file, cause,
                       CrashReportText::signalCause(cause, sig, signalName(sig),
                                                    hasAddress ? info->si_addr : nullptr));
            writeText(file, "\n");
            writeBacktrace(file);
            closeReport(file);
        }
    }
    // Let the default action end the process (core dump, exit status), as without a reporter.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#else
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* pointers)
{
    if (!g_writing.test_and_set()) {
        const ReportFile file = beginReport();
        if (file != invalidReportFile) {
            // Without an exception record the report is still written, with code 0 and no address.
            const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
            char cause[CrashReportText::causeCapacity];
            writeBytes(file, cause,
                       CrashReportText::exceptionCause(cause, record ? record->ExceptionCode : 0,
                                                       record ? record->ExceptionAddress : nullptr));
            writeText(file, "\n");
            writeBacktrace(file);
            closeReport(file);
        }
    }
    // The system's own handling (error reporting, exit) goes on as without a reporter.
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() never reaches the exception filter on Windows; the C runtime raises SIGABRT instead.
void onAbortSignal(int sig)
{
    if (!g_writing.test_and_set()) {
        const ReportFile file = beginReport();
        if (file != invalidReportFile) {
            char cause[CrashReportText::causeCapacity];
            // abort() has no faulting address; the null keeps the " at 0x…" part out of the line.
            writeBytes(file, cause, CrashReportText::signalCause(cause, sig, "SIGABRT", nullptr));
            writeText(file, "\n");
            writeBacktrace(file);
            closeReport(file);
        }
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#endif

// Not a signal handler: std::terminate runs as ordinary code, so naming the exception may allocate.
[[noreturn]] void onTerminate()
{
    // Takes the same flag as the other handlers, so an exception that ends the process and the
    // abort that follows count as one crash.
    if (!g_writing.test_and_set()) {
        const ReportFile file = beginReport();
        if (file != invalidReportFile) {
            writeText(file, "exception: ");
            const std::exception_ptr current = std::current_exception();
            if (!current) {
                writeText(file, "std::terminate without an active exception");
            } else {
                // An exception_ptr does not reveal what it holds. Rethrowing it here lets the
                // catch clauses sort it into a std::exception with a type and a message, or
                // something unknown.
                try {
                    std::rethrow_exception(current);
                } catch (const std::exception& e) {
                    // The reference is polymorphic, so typeid gives the type that was thrown, not
                    // std::exception.
                    const char* type = typeid(e).name();
#if defined(ACADEMY_HAVE_DEMANGLE)
                    int status = 0;
                    // Turns a mangled name such as "St13runtime_error" into "std::runtime_error".
                    // The result comes from malloc and is released with free(), which accepts the
                    // null of a failed call; the mangled name is used then.
                    char* demangled = abi::__cxa_demangle(type, nullptr, nullptr, &status);
                    writeText(file, status == 0 && demangled ? demangled : type);
                    std::free(demangled);
#else
                    writeText(file, type);
#endif
                    // The message only: bounded, and on one line.
                    char message[301];
                    size_t n = 0;
                    // Stops at 300 characters, leaving the last of the 301 for the terminator.
                    // Line breaks become spaces, so "bad\nvalue" is written as "bad value" and
                    // cannot look like further report lines.
                    for (const char* p = e.what(); p && *p && n < 300; ++p)
                        message[n++] = (*p == '\n' || *p == '\r') ? ' ' : *p;
                    message[n] = 0;
                    writeText(file, ": ");
                    writeText(file, message);
                } catch (...) {
                    writeText(file, "an exception of unknown type");
                }
            }
            writeText(file, "\n");
            writeBacktrace(file);
            closeReport(file);
        }
    }
    // The report is written; the abort below must not write a second one.
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// Cuts the text to fit and always terminates it, as writeText and strlen rely on that. With a
// capacity of 96, a text of 120 bytes keeps its first 95. The capacity must be at least 1.
void copyInto(char* out, size_t capacity, const QByteArray& text)
{
    const size_t n = std::min(capacity - 1, size_t(text.size()));
    std::memcpy(out, text.constData(), n);
    out[n] = 0;
}
} // namespace

// ---- Installing ----------------------------------------------------------------------------

QString CrashReporter::reportsFolder(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("crash-reports"));
}

// "C:/data/crash-reports" becomes "C:\data\crash-reports\". The result may have at most 1023
// units, which leaves one for the terminator in g_folder.
QString CrashReporter::windowsFolderPrefix(const QString& folder)
{
    QString prefix = folder;
    prefix.replace(u'/', u'\\');
    if (!prefix.endsWith(u'\\'))
        prefix += u'\\';
    // Kept with its terminator in a fixed buffer of UTF-16 units (wchar_t there).
    return prefix.size() < qsizetype(maxFolderLength) ? prefix : QString();
}

// Returns false, with no handler installed, when the folder cannot be created or its path is too
// long. The buffers must be filled before the handlers are registered, since a crash may come
// right afterwards and the handlers only read them.
bool CrashReporter::installHandlers(const QString& dataDir)
{
    const QString folder = reportsFolder(dataDir);
    if (!QDir().mkpath(folder)) {
        qCWarning(lcCrash) << "cannot create the crash report folder" << folder;
        return false;
    }
    // Reports name files and carry exception messages, so only the owner may enter the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(ACADEMY_VERSION);
#ifdef ACADEMY_BUILD_NUMBER
    version += QStringLiteral(" (build ") + QString::number(ACADEMY_BUILD_NUMBER) + u')';
#endif
    copyInto(g_version, sizeof g_version, version.toUtf8());
    copyInto(g_os, sizeof g_os, QSysInfo::productType().toUtf8());

#if defined(Q_OS_WIN)
    const QString prefix = windowsFolderPrefix(folder);
    if (prefix.isEmpty())
        return false;
    // toWCharArray returns the number of units and writes no terminator, so it is added by hand;
    // openReport stops copying there.
    const size_t n = size_t(prefix.toWCharArray(g_folder));
    g_folder[n] = 0;
    SetUnhandledExceptionFilter(onUnhandledException);
    ::signal(SIGABRT, onAbortSignal);
#else
    // open() takes bytes in the file system's encoding, not a QString, and openReport appends the
    // name directly, so the separator belongs to the stored folder.
    const QByteArray encoded = QFile::encodeName(folder) + '/';
    // A folder that does not fit is refused, not cut by copyInto, which would send reports to some
    // other path.
    if (encoded.size() >= qsizetype(maxFolderLength))
        return false;
    copyInto(g_folder, sizeof g_folder, encoded);

#if defined(ACADEMY_HAVE_BACKTRACE)
    // The first backtrace() loads the unwinder; doing it now keeps that out of the signal handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
#endif
    // A stack overflow leaves no stack to run the handler on; give it its own.
    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler that receives the fault address, SA_ONSTACK
    // runs it on the alternate stack, and SA_RESETHAND restores the default action on entry, so a
    // repeated fault ends the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int sig : fatalSignals)
        ::sigaction(sig, &action, nullptr);
#endif
    std::set_terminate(onTerminate);
    return true;
}

// ---- Sending ---------------------------------------------------------------------------------

CrashReporter::CrashReporter(QObject* parent)
    : CrashReporter(AppConfiguration::dataDir(), QUrl(AppConfiguration::crashReportEndpoint()), parent)
{ }

// The manager created here is a fallback: sendNext uses it only when GatewayNetwork::manager()
// returns null.
CrashReporter::CrashReporter(const QString& dataDir, const QUrl& endpoint, QObject* parent)
    : QObject(parent), m_dataDir(dataDir), m_endpoint(endpoint), m_network(new QNetworkAccessManager(this))
{ }

CrashReporter::~CrashReporter() = default;

// A folder that does not exist gives an empty list. Symbolic links are left out, so the callers
// neither read nor delete through them.
QStringList CrashReporter::pendingReports(const QString& dataDir)
{
    const QDir folder(reportsFolder(dataDir));
    QStringList paths;
    // File names start with the UTC time, so name order is age order.
    const QStringList names
        = folder.entryList({ QStringLiteral("*.txt") }, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names)
        paths.append(folder.filePath(name));
    return paths;
}

namespace {
// The account names a report could carry: the login and the home folder's name.
QStringList userNames()
{
    QStringList names;
    for (const char* variable : { "USER", "USERNAME", "LOGNAME" }) {
        const QString name = qEnvironmentVariable(variable).trimmed();
        // A single letter is skipped, because replacing it as a whole word would hit unrelated
        // text. Names differing only in case count once, as scrubbed() ignores case.
        if (name.size() >= 2 && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    const QString folder = QDir::home().dirName();
    if (folder.size() >= 2 && !names.contains(folder, Qt::CaseInsensitive))
        names << folder;
    return names;
}

// "20260101T100000Z.txt" -> the time of the crash.
QDateTime reportTime(const QString& path)
{
    // The first 16 characters are the time, so a "-1" for a taken name does not matter. A file
    // named otherwise falls back to its modification time.
    QDateTime time
        = QDateTime::fromString(QFileInfo(path).fileName().left(16), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!time.isValid())
        return QFileInfo(path).lastModified().toUTC();
    // The quoted 'Z' in the format is only a literal, so the parsed value counts as local time.
    // This relabels it as UTC without shifting the clock.
    time.setTimeSpec(Qt::UTC);
    return time;
}
} // namespace

// The order matters. With the home folder /home/dev, "/home/dev/build/app.cpp" first becomes
// "~/build/app.cpp", then loses "~/build/" and ends as "app.cpp". Names are replaced last, in what
// the path rules left over.
QString CrashReporter::scrubbed(const QString& text)
{
    QString out = text;
    const QString home = QDir::homePath();
    // A home folder of just "/" would turn every slash into "~".
    if (home.size() > 1) {
        out.replace(home, QStringLiteral("~"), Qt::CaseInsensitive);
        out.replace(QDir::toNativeSeparators(home), QStringLiteral("~"), Qt::CaseInsensitive);
    }
    // The folders of every absolute path ("/usr/lib/", "C:\Users\x\", "~/build/"); the file
    // name that follows stays, which is what a backtrace needs.
    static const QRegularExpression folders(
        QStringLiteral("(?<![\\w.])(?:~|[A-Za-z]:)?[\\\\/](?:[^\\\\/\\s()\\[\\]\"'<>]+[\\\\/])+"));
    // A relative path such as "src/main/app.cpp" stays, since its slashes follow a word character
    // and the lookbehind rejects them.
    out.remove(folders);
    for (const QString& name : userNames()) {
        // Word boundaries keep longer words intact: the name "dev" does not touch "devices".
        // Escaping keeps a dot in a name from matching any character.
        const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(name)
                                          + QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        out.replace(word, QStringLiteral("<user>"));
    }
    return out;
}

void CrashReporter::tidyPendingReports(const QString& dataDir, const QDateTime& now)
{
    QStringList reports = pendingReports(dataDir);
    // Oldest first: everything before the newest maxWaitingReports goes.
    while (reports.size() > maxWaitingReports)
        QFile::remove(reports.takeFirst());
    for (const QString& path : reports) {
        // daysTo counts calendar days: on 31 January a report of 1 January is 30 days old and
        // stays, a day later it goes.
        if (reportTime(path).daysTo(now) > maxReportAgeDays) {
            QFile::remove(path);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray before = file.read(maxReportBytes);
        file.close();
        const QByteArray after = scrubbed(QString::fromUtf8(before)).toUtf8();
        // Unchanged files are not written again. QSaveFile replaces the report only on commit, so
        // an interrupted write leaves the earlier one in place.
        if (after != before) {
            QSaveFile out(path);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(after);
                out.commit();
            }
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// Removes what pendingReports lists; the folder and other files in it stay.
void CrashReporter::deletePendingReports(const QString& dataDir)
{
    for (const QString& path : pendingReports(dataDir))
        QFile::remove(path);
}

std::optional<QByteArray> CrashReporter::requestBody(const QString& reportPath)
{
    QFile file(reportPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Scrubbed again here, so the body does not depend on tidyPendingReports having rewritten the
    // file.
    const QString text = scrubbed(QString::fromUtf8(file.read(maxReportBytes)));

    // The version of the build that crashed, which may differ from the one sending.
    QString version = QCoreApplication::applicationVersion();
    // The first match wins, and beginReport writes that line ahead of the cause. "version: 1.4.2
    // (build 7)" loses its nine-character label and gives "1.4.2 (build 7)".
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("version: "))) {
            version = line.mid(9).trimmed();
            break;
        }
    }
    nlohmann::ordered_json body;
    body["report"] = text.toStdString();
    body["version"] = version.toStdString();
    body["os"] = QString(QSysInfo::productType() + u' ' + QSysInfo::productVersion()).toStdString();
    // dump() throws on invalid UTF-8. The report went through QString, which replaces malformed
    // bytes, so even a character split at the size limit does not reach it.
    return QByteArray::fromStdString(body.dump());
}

// A call during a run is ignored; the finished() of that run answers it. With 23 waiting reports,
// 20 are queued and 3 count as kept at once.
void CrashReporter::sendPendingReports()
{
    if (m_running)
        return;
    m_running = true;
    m_sent = 0;
    m_kept = 0;
    m_queue = pendingReports(m_dataDir);
    if (m_queue.size() > maxReportsPerStart) {
        m_kept += int(m_queue.size() - maxReportsPerStart);
        m_queue = m_queue.mid(0, maxReportsPerStart);
    }
    // An empty result from checkApiBase counts as acceptance. Otherwise the whole queue is kept,
    // and finished() still follows.
    if (!m_queue.isEmpty()
        && !(m_endpoint.isValid() && AppConfiguration::checkApiBase(m_endpoint.toString()).isEmpty())) {
        qCWarning(lcCrash) << "not sending crash reports to" << m_endpoint.toDisplayString()
                           << "(https or loopback http only)";
        m_kept += int(m_queue.size());
        m_queue.clear();
    }
    // Always finish from the event loop, so callers connect after asking.
    QMetaObject::invokeMethod(this, &CrashReporter::sendNext, Qt::QueuedConnection);
}

// Posts the first readable report and returns; the reply's handler calls it again, so one request
// is open at a time. Unreadable reports count as kept and are passed over in the loop.
void CrashReporter::sendNext()
{
    while (!m_queue.isEmpty()) {
        const QString path = m_queue.takeFirst();
        const std::optional<QByteArray> body = requestBody(path);
        if (!body) {
            ++m_kept;
            continue;
        }
        QNetworkRequest request(m_endpoint);
        QNetworkAccessManager* network = GatewayNetwork::manager();
        if (!network)
            network = m_network;
        GatewayNetwork::apply(*network, request);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-Team", AppConfiguration::teamId().toUtf8());
        QNetworkReply* reply = network->post(request, *body);
        // With `this` as context the handler does not run once the reporter is destroyed, and the
        // report stays on disk.
        connect(reply, &QNetworkReply::finished, this, [this, reply, path] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Both checks must pass before the file is deleted. Without any HTTP answer the
            // attribute is empty and the status reads 0.
            if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
                QFile::remove(path);
                ++m_sent;
            } else {
                qCInfo(lcCrash) << "crash report kept for a later start; the server answered" << status
                                << reply->errorString();
                ++m_kept;
            }
            sendNext();
        });
        return;
    }
    // Cleared before the signal, so a slot connected to finished() may start the next run
    // directly.
    m_running = false;
    if (m_sent > 0 || m_kept > 0)
        qCInfo(lcCrash) << "crash reports sent:" << m_sent << "kept:" << m_kept;
    Q_EMIT finished(m_sent, m_kept);
}
