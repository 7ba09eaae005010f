#pragma once

#include "platform/updater/appcast.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Looks for new releases in the update feed ("appcast.xml") in the background: once when asked
// and then at the scheduled interval. A newer release is announced in the `academy.updater` log
// and by `updateFound`; the update holder offers it and UpdateDownloader fetches and verifies it.
//
// Feeds are fetched over https only (plain http for a loopback host, the local demo server),
// through the gateway's network manager once it exists.
class AutoUpdater : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 maxFeedBytes = 1024 * 1024;

    explicit AutoUpdater(QObject* parent = nullptr);
    ~AutoUpdater() override;

    // The feed of the configured update host: "https://" + update host + "/appcast.xml", or the
    // host root of a loopback --api-base.
    static QUrl defaultFeedUrl();

    // Returns false (and keeps the previous feed) for a URL that is neither https nor loopback http.
    bool setFeedURL(const QUrl& url);
    QUrl feedURL() const { return m_feedUrl; }

    // Starts a check and returns at once; the request leaves from the event loop and the outcome
    // arrives through the signals.
    void checkForUpdatesInBackground();
    bool isChecking() const { return m_pending || !m_reply.isNull(); }

    // Seconds between scheduled checks (0: none). The schedule starts when it is set.
    void setScheduledCheckInterval(int seconds);
    int scheduledCheckInterval() const;
    const QTimer& scheduleTimer() const { return m_timer; }

    // The version the feed is compared with (the application's version by default).
    void setCurrentVersion(const QString& version) { m_currentVersion = version; }
    QString currentVersion() const { return m_currentVersion; }

    // The newest release found by the last successful check that is newer than this client.
    std::optional<AppcastItem> availableUpdate() const { return m_available; }
    // Every release of the feed read by the last successful check.
    const std::vector<AppcastItem>& items() const { return m_items; }

Q_SIGNALS:
    void updateFound(const AppcastItem& item);
    void noUpdateFound();
    void checkFailed(const QString& reason);

private:
    void startCheck();
    void onFinished();

    QNetworkAccessManager* m_network;
    QUrl m_feedUrl;
    QTimer m_timer;
    QString m_currentVersion;
    QPointer<QNetworkReply> m_reply;
    std::optional<AppcastItem> m_available;
    std::vector<AppcastItem> m_items;
    bool m_pending = false;
};
