#include "platform/single_instance/single_instance.h"

#include "configration.h"
#include "platform/links/link_source.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "academy.instance")

namespace {
// The running instance answers at once; these only bound the wait on a hung one.
constexpr int connectTimeoutMs = 2000;
constexpr int answerTimeoutMs = 3000;
// A peer that connects and never finishes its line is dropped after this.
constexpr int peerTimeoutMs = 5000;
const char bufferProperty[] = "academyInstanceBuffer";

QString currentUser()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERDOMAIN") + u'\\' + qEnvironmentVariable("USERNAME");
#endif
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(AppConfiguration::dataDir(), parent) { }

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), m_channel(channelName(dataDir))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::channelName(const QString& dataDir)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity folderCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity folderCase = Qt::CaseSensitive;
#endif
    return channelName(QDir::cleanPath(QDir(dataDir).absolutePath()), currentUser(), folderCase);
}

QString SingleInstance::channelName(const QString& folder, const QString& user,
                                    Qt::CaseSensitivity folderCase)
{
    const QString key = (folderCase == Qt::CaseInsensitive ? folder.toLower() : folder) + u'\n' + user;
    const QByteArray digest
        = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("darvel-academy-") + QString::fromLatin1(digest);
}

std::optional<QString> SingleInstance::parseMessage(const QByteArray& line)
{
    if (line.size() > maxLinkBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (utf8.hasError())
        return std::nullopt;
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return text;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::start(const QString& link)
{
    // A link that could not travel is dropped; the running instance still comes forward.
    QString message = link;
    if (!parseMessage(link.toUtf8())) {
        qCWarning(lcInstance) << "ignoring a start link that is not one line of at most" << maxLinkBytes
                              << "bytes";
        message.clear();
    }

    // Two processes starting at the same moment may both find no instance; the one that loses the
    // race to listen tries again and then finds the winner.
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (handOver(message)) {
        case Handover::delivered:
            return false;
        case Handover::staleChannel:
            // Left behind by an instance that crashed: nobody accepts on it any more.
            QLocalServer::removeServer(m_channel);
            break;
        case Handover::noInstance:
            break;
        }
        if (listen())
            return true;
    }
    qCWarning(lcInstance) << "could not claim the instance channel; running without it";
    return true;
}

SingleInstance::Handover SingleInstance::handOver(const QString& link)
{
    QLocalSocket socket;
    socket.connectToServer(m_channel);
    if (!socket.waitForConnected(connectTimeoutMs)) {
        return socket.error() == QLocalSocket::ConnectionRefusedError ? Handover::staleChannel
                                                                      : Handover::noInstance;
    }
    socket.write(link.toUtf8() + '\n');
    socket.flush();

    // The answer is awaited in an event loop rather than a blocking wait so that a listener in this
    // same thread (tests) can serve it; in a second process nothing else is running yet.
    if (!socket.canReadLine()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
            if (socket.canReadLine())
                loop.quit();
        });
        connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(answerTimeoutMs);
        loop.exec();
    }
    if (socket.canReadLine() && socket.readLine().trimmed() == "ok")
        qCInfo(lcInstance) << "handed the start over to the running instance";
    else
        qCWarning(lcInstance) << "the running instance did not confirm the hand-over";
    // Someone listens on the channel, so this process must not open the same store.
    return Handover::delivered;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        // Only this user's processes may talk to the channel.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    if (m_server->listen(m_channel))
        return true;
    qCDebug(lcInstance) << "listening failed:" << m_server->errorString();
    return false;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(peerTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > maxLinkBytes) {
            qCWarning(lcInstance) << "dropping an oversized message on the instance channel";
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->setProperty(bufferProperty, buffer);
        return;
    }
    // One message per connection: whatever follows the line is not read.
    socket->setProperty(bufferProperty, QByteArray());
    socket->disconnect(this);

    const std::optional<QString> link = parseMessage(buffer.left(end));
    if (!link) {
        qCWarning(lcInstance) << "dropping a malformed message on the instance channel";
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();

    if (!link->isEmpty()) {
        qCInfo(lcInstance) << "received a link from another instance";
        qCDebug(lcInstance) << "link:" << LinkSource::forLog(*link);
        LinkSource::instance().deliver(*link);
    } else {
        qCInfo(lcInstance) << "another instance asked to come forward";
    }
    Q_EMIT activated();
}
