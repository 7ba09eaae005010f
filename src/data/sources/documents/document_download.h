#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
#include <QNetworkReply>

// Fetches one document into memory for the in-window reader, with progress, over the gateway's
// network settings. Only http and https addresses are fetched; a redirect may not move from https
// to http. A document larger than `maxBytes` is refused rather than held.
class DocumentDownload : public QObject
{
    Q_OBJECT
public:
    enum class Error {
        refusedAddress, // not http(s), or no host
        network, // the connection failed or timed out
        server, // the server answered with an error status
        tooLarge // more than maxBytes
    };
    Q_ENUM(Error)

    static constexpr qint64 maxBytes = qint64(200) * 1024 * 1024;

    explicit DocumentDownload(QObject* parent = nullptr);
    ~DocumentDownload() override;

    // Starts fetching `url`, dropping a transfer still running; progress, then finished() or
    // failed() follow (failed() at once for an address that is refused).
    void start(const QUrl& url);
    void cancel();
    bool isRunning() const { return m_reply; }
    QUrl url() const { return m_url; }

Q_SIGNALS:
    // `total` is -1 while the size is unknown.
    void progress(qint64 received, qint64 total);
    void finished(const QByteArray& bytes);
    void failed(DocumentDownload::Error error);

private:
    void onFinished(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
};
