#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One running client per data folder and user. The first process listens on a local channel whose
// name is derived from both; a later process started with the same data folder hands its link (or
// nothing, to just bring the window forward) to the first one and exits, so two processes never
// share one store. Processes with different data folders run side by side.
//
// The channel carries one line of UTF-8 text per connection, at most `maxLinkBytes` bytes, answered
// with "ok". Anything else is dropped: the channel is reachable by every process of the user, so
// what arrives on it is treated as outside input.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxLinkBytes = 4096;

    // Uses AppConfiguration::dataDir(); the configuration must be applied first.
    explicit SingleInstance(QObject* parent = nullptr);
    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Returns false when another instance answered and took `link` ("" only raises its window):
    // the caller exits then. Otherwise starts listening (recovering a channel left behind by a
    // crashed instance) and returns true.
    bool start(const QString& link);
    bool isListening() const;
    QString channelName() const { return m_channel; }

    // The channel name of a data folder for the current user.
    static QString channelName(const QString& dataDir);
    // The channel name of an absolute, clean folder path and a user name. Where the file system
    // ignores case (Windows), folders that differ only in case are one folder and one channel.
    // On Windows the name becomes the pipe \\.\pipe\<name>; elsewhere a socket file's name.
    static QString channelName(const QString& folder, const QString& user, Qt::CaseSensitivity folderCase);
    // The link carried by one message (the bytes before the line end), or nothing when the message
    // is not one line of valid UTF-8 within the size limit.
    static std::optional<QString> parseMessage(const QByteArray& line);

Q_SIGNALS:
    // Another instance was started; the window should come forward. Its link, if any, has been
    // handed to LinkSource already.
    void activated();

private:
    enum class Handover { delivered, noInstance, staleChannel };
    Handover handOver(const QString& link);
    bool listen();
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_channel;
    QLocalServer* m_server = nullptr;
};
