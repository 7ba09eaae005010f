#pragma once

#include "platform/updater/appcast.h"
#include "platform/updater/update_signature.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the package of one release into a folder only the user can read, and hands it on only
// after its Ed25519 signature matched the trusted key. The package arrives as "<name>.part";
// a dropped connection is resumed from the bytes already there (HTTP Range), a few times, after
// short pauses on the process clock; the same release started again later resumes too. A package
// whose signature is missing or wrong is deleted. Packages come over https only (plain http on
// loopback, the demo academy) and only from the feed's own host or a host of the settings.
class UpdateDownloader : public QObject
{
    Q_OBJECT
public:
    enum class Error {
        refusedAddress, // not https, or a host that is not allowed (redirects included)
        network, // the connection failed and the retries ran out
        server, // the server answered with an error status
        sizeMismatch, // more than the feed announced, or not what it announced
        signatureMissing, // the feed gave no signature: nothing was downloaded
        signatureInvalid, // the package is not what the key's owner signed; it was deleted
        noTrustedKey, // this build trusts no key for this feed; the package was deleted
        disk // the folder or the file could not be written
    };
    Q_ENUM(Error)

    struct Settings
    {
        QString folder; // where packages go (made, for the user only, when missing)
        QUrl feedUrl; // packages may come from its host
        QStringList extraHosts; // and from these
        QString publicKey; // base64 Ed25519 key that signatures must match
        int retries = 3; // resumptions after a dropped connection
        int retryDelayMs = 1000; // doubled at each resumption
    };

    // Packages are never larger than this, whatever the feed says.
    static constexpr qint64 maxPackageBytes = qint64(2) * 1024 * 1024 * 1024;

    explicit UpdateDownloader(Settings settings, QObject* parent = nullptr);
    ~UpdateDownloader() override;

    // Starts fetching `item`'s package; progress, then verified() or failed() follow.
    void start(const AppcastItem& item);
    // Stops the transfer; the bytes already there stay for a later start of the same release.
    void cancel();
    bool isRunning() const { return m_running; }

    // The package's file name: the last segment of its address, reduced to safe characters.
    static QString fileNameFor(const AppcastItem& item);
    // https anywhere, plain http only on loopback, and only the feed's host or one of `extraHosts`.
    static bool isAllowedAddress(const QUrl& url, const QUrl& feedUrl, const QStringList& extraHosts);
    // Makes `folder` (and sets it to owner-only access); false when it cannot be made.
    static bool prepareFolder(const QString& folder);

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    // The package is complete and its signature matched; `path` is in the private folder.
    void verified(const QString& path);
    void failed(UpdateDownloader::Error error, const QString& detail);
    void cancelled();

private:
    void request();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void retryOrFail(const QString& detail);
    void verifyPart();
    void onVerified(UpdateSignature::Result result);
    void fail(Error error, const QString& detail, bool removePart);
    void stopReply();
    QString partPath() const;
    QString finalPath() const;

    Settings m_settings;
    AppcastItem m_item;
    QString m_fileName;
    QFile m_file;
    QNetworkAccessManager* m_ownNetwork = nullptr;
    QPointer<QNetworkReply> m_reply;
    qint64 m_offset = 0; // bytes on disk when the current request left
    qint64 m_total = 0;
    int m_attempt = 0;
    bool m_running = false;
    bool m_accepted = false; // the reply's status and range were checked
    quint64 m_generation = 0; // a retry scheduled for an earlier start is ignored
};
