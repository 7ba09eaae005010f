#include "platform/updater/auto_updater.h"

#include "configration.h"
#include "data/sources/api/gateway_network.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcUpdater, "academy.updater")

namespace {
// Set on a feed transfer that the size guard cancelled.
constexpr char tooLargeProperty[] = "feedTooLarge";

bool isAllowedFeed(const QUrl& url)
{
    // The same rule as the academy base: https anywhere, plain http on loopback only.
    return url.isValid() && AppConfiguration::checkApiBase(url.toString()).isEmpty();
}
} // namespace

AutoUpdater::AutoUpdater(QObject* parent)
    : QObject(parent),
      m_network(new QNetworkAccessManager(this)),
      m_currentVersion(QCoreApplication::applicationVersion())
{
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AutoUpdater::checkForUpdatesInBackground);
}

AutoUpdater::~AutoUpdater()
{
    // The reply belongs to the network manager and goes with it; it must not call back into a
    // half-destroyed updater.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl AutoUpdater::defaultFeedUrl()
{
    const QUrl root(AppConfiguration::hostRoot());
    if (root.scheme() == QLatin1String("http"))
        return QUrl(AppConfiguration::hostRoot() + QStringLiteral("appcast.xml"));
    return QUrl(QStringLiteral("https://") + AppConfiguration::updateHost() + QStringLiteral("/appcast.xml"));
}

bool AutoUpdater::setFeedURL(const QUrl& url)
{
    if (!isAllowedFeed(url)) {
        qCWarning(lcUpdater) << "refusing update feed" << url.toDisplayString()
                             << "(https or loopback http only)";
        return false;
    }
    m_feedUrl = url;
    return true;
}

void AutoUpdater::setScheduledCheckInterval(int seconds)
{
    m_timer.stop();
    if (seconds <= 0)
        return;
    m_timer.setInterval(std::chrono::seconds(seconds));
    m_timer.start();
}

int AutoUpdater::scheduledCheckInterval() const
{
    return m_timer.isActive() ? int(m_timer.intervalAsDuration().count() / 1000) : 0;
}

void AutoUpdater::checkForUpdatesInBackground()
{
    if (m_feedUrl.isEmpty()) {
        qCDebug(lcUpdater) << "no update feed set";
        return;
    }
    if (m_pending || m_reply)
        return; // the check under way answers for this one too
    // Start-up asks before the gateway exists; by the time the event loop runs, it does.
    m_pending = true;
    QMetaObject::invokeMethod(this, &AutoUpdater::startCheck, Qt::QueuedConnection);
}

void AutoUpdater::startCheck()
{
    m_pending = false;
    QNetworkRequest request(m_feedUrl);
    QNetworkAccessManager* network = GatewayNetwork::manager();
    if (!network)
        network = m_network;
    GatewayNetwork::apply(*network, request);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(QStringLiteral("DarvelAcademy/") + QCoreApplication::applicationVersion()));
    m_reply = network->get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxFeedBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &AutoUpdater::onFinished);
}

void AutoUpdater::onFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply.clear();
    if (!reply)
        return;
    reply->deleteLater();

    // A redirect may have left the allowed schemes; the policy above forbids https -> http, this
    // also covers a loopback feed redirected elsewhere.
    if (!isAllowedFeed(reply->url())) {
        qCWarning(lcUpdater) << "update feed redirected to a refused address";
        Q_EMIT checkFailed(QStringLiteral("refused address"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // The size guard cancels the transfer; otherwise a cancellation is the transfer time-out.
        QString reason = reply->errorString();
        if (reply->property(tooLargeProperty).toBool())
            reason = QStringLiteral("feed too large");
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            reason = QStringLiteral("timed out");
        qCWarning(lcUpdater) << "update check failed:" << reason;
        Q_EMIT checkFailed(reason);
        return;
    }
    const QByteArray body = reply->read(maxFeedBytes + 1);
    if (body.size() > maxFeedBytes) {
        qCWarning(lcUpdater) << "update check failed: feed too large";
        Q_EMIT checkFailed(QStringLiteral("feed too large"));
        return;
    }
    QString error;
    const auto items = Appcast::parse(body, &error);
    if (!items) {
        qCWarning(lcUpdater) << "update check failed: malformed feed:" << error;
        Q_EMIT checkFailed(error);
        return;
    }
    m_items = *items;
    m_available = Appcast::newestAfter(*items, m_currentVersion);
    if (!m_available) {
        qCInfo(lcUpdater) << "no newer version than" << m_currentVersion;
        Q_EMIT noUpdateFound();
        return;
    }
    qCInfo(lcUpdater).noquote() << "a newer version is available:" << m_available->shortVersion << "(version"
                                << m_available->version + QStringLiteral(", running")
                                << m_currentVersion + u')';
    Q_EMIT updateFound(*m_available);
}
