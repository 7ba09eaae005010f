/*
 * Runs the demo server as a child process and talks to it over loopback HTTP. The start step
 * launches it on port 0 and reads its stdout until a line announces the real port; only then is
 * the network manager created, and control calls yield null while there is none. The helpers for
 * faults, requests, codes, tokens and settings all go through that one blocking call. Stopping
 * clears the port and the buffered output, so the same object can be started again.
 */
#include "demo_server.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kControlTimeoutMs = 10000;

bool verbose()
{
    // Only the presence of the variable counts, so setting it to "0" also turns the output on.
    return qEnvironmentVariableIsSet("DEMO_SERVER_VERBOSE");
}

} // namespace

DemoServer::DemoServer() = default;

DemoServer::~DemoServer()
{
    stop();
}

QString DemoServer::defaultTeam()
{
    return QStringLiteral("7e2d4c58-93ba-4f70-a6d2-5be8d17c04e9");
}

bool DemoServer::start(const QStringList& extraArgs)
{
    // A second start replaces the running server, and m_port is 0 again for the wait below.
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QString::fromUtf8(DARVEL_SERVER_PATH));
    m_process->setArguments(QStringList { QStringLiteral("--port"), QStringLiteral("0") } + extraArgs);
    quint32 words[6];
    QRandomGenerator::system()->fillRange(words);
    // Six 32-bit words are 24 bytes, which gives 48 hex digits, new for each start.
    m_controlSecret = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child receives the secret through its environment, so this has to be in place before the
    // process starts.
    environment.insert(QStringLiteral("DARVEL_CONTROL_SECRET"), QString::fromLatin1(m_controlSecret));
    m_process->setProcessEnvironment(environment);
    // The server logs a line per request on stderr; unread, the pipe would fill and stall it.
    if (verbose()) {
        QProcess* process = m_process.get();
        QObject::connect(process, &QProcess::readyReadStandardError, process, [process] {
            const QList<QByteArray> lines = process->readAllStandardError().split('\n');
            for (const QByteArray& line : lines)
                if (!line.isEmpty())
                    qDebug().noquote() << "demo server:" << QString::fromUtf8(line);
        });
    } else {
        m_process->setStandardErrorFile(QProcess::nullDevice());
    }
    // The process is also the context object, so the connection ends with it. It keeps stdout
    // drained whenever an event loop runs after start has returned.
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [this] { drainStdout(); });
    m_process->start();
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        qWarning() << "demo server did not start:" << m_process->errorString();
        m_process.reset();
        return false;
    }
    // One deadline covers the whole wait: if the first output takes 4 s, the next read may wait
    // only about 6 s more. The loop also ends early when the server exits.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (m_port == 0 && !deadline.hasExpired() && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        drainStdout();
    }
    if (m_port == 0) {
        qWarning() << "demo server did not report its port";
        stop();
        return false;
    }
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setProxy(QNetworkProxy::NoProxy);
    return true;
}

void DemoServer::drainStdout()
{
    if (!m_process)
        return;
    m_stdoutBuffer += m_process->readAllStandardOutput();
    qsizetype newline;
    // A read may end in the middle of a line; the tail stays in the buffer until its newline
    // arrives.
    while ((newline = m_stdoutBuffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_stdoutBuffer.left(newline).trimmed();
        m_stdoutBuffer.remove(0, newline + 1);
        static const QByteArray prefix = QByteArrayLiteral("listening on http://127.0.0.1:");
        if (m_port == 0 && line.startsWith(prefix)) {
            const QByteArray rest = line.mid(prefix.size());
            bool ok = false;
            // A line ending in ":41873/" leaves "41873/" as the rest, and the part before the
            // slash gives port 41873. Once a port is known, later lines no longer change it.
            const uint port = rest.left(rest.indexOf('/')).toUInt(&ok);
            if (ok && port > 0 && port <= 65535)
                m_port = quint16(port);
        } else if (verbose() && !line.isEmpty()) {
            qDebug().noquote() << "demo server:" << QString::fromUtf8(line);
        }
    }
}

void DemoServer::stop()
{
    // From here on control returns null instead of calling a server that is going away.
    m_network.reset();
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            // Asks for an orderly exit first and kills only after 5 s; with the 2 s wait after the
            // kill, stopping takes about 7 s at worst.
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(2000);
            }
        }
        m_process.reset();
    }
    m_stdoutBuffer.clear();
    m_port = 0;
}

bool DemoServer::isRunning() const
{
    // A process that is up but has not announced its port does not count as running.
    return m_process && m_process->state() == QProcess::Running && m_port != 0;
}

QString DemoServer::root() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString DemoServer::apiBase() const
{
    return root() + QStringLiteral("api/v1/");
}

nlohmann::json DemoServer::control(const QByteArray& verb, const QString& path, const nlohmann::json& body)
{
    if (!m_network)
        return nullptr;
    QNetworkRequest request(QUrl(root() + QStringLiteral("__control/") + path));
    request.setRawHeader("X-Control-Secret", m_controlSecret);
    QByteArray data;
    // The default body is null, which sends neither payload nor content type, as the GET and
    // DELETE helpers need.
    if (!body.is_null()) {
        data = QByteArray::fromStdString(body.dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    }
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, data);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(kControlTimeoutMs);
    // A quit that arrives before exec has no effect, so entering the loop with a finished reply
    // would wait for the full timeout.
    if (!reply->isFinished())
        loop.exec();
    drainStdout();
    // Both signals end the loop alike; an unfinished reply means that the timer fired first.
    if (!reply->isFinished()) {
        qWarning() << "demo server control call timed out:" << verb << path;
        reply->abort();
        reply->deleteLater();
        return nullptr;
    }
    const QByteArray payload = reply->readAll();
    reply->deleteLater();
    // The last argument turns parse exceptions off, so an empty or malformed body becomes null.
    // The HTTP status is not looked at: an error reply with a JSON body is returned like any
    // other.
    nlohmann::json decoded = nlohmann::json::parse(payload.toStdString(), nullptr, false);
    return decoded.is_discarded() ? nlohmann::json(nullptr) : decoded;
}

void DemoServer::setFault(const nlohmann::json& fault)
{
    control("POST", QStringLiteral("fault"), fault);
}

void DemoServer::clearFaults()
{
    control("DELETE", QStringLiteral("fault"));
}

nlohmann::json DemoServer::requests()
{
    return control("GET", QStringLiteral("requests"));
}

void DemoServer::clearRequests()
{
    control("DELETE", QStringLiteral("requests"));
}

QString DemoServer::lastOtp(const QString& email)
{
    // Encoding keeps special characters of the address intact in the query: "a+b" is sent as
    // "a%2Bb".
    const nlohmann::json reply
        = control("GET", QStringLiteral("otp?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)));
    if (!reply.is_object() || !reply.contains("code") || !reply["code"].is_string())
        return {};
    return QString::fromStdString(reply["code"].get<std::string>());
}

void DemoServer::expireTokens()
{
    control("POST", QStringLiteral("expire-tokens"));
}

void DemoServer::setSettings(const nlohmann::json& settings)
{
    control("POST", QStringLiteral("settings"), settings);
}

void DemoServer::resetSettings()
{
    control("DELETE", QStringLiteral("settings"));
}
