/*
 * Passes incoming links to one listener, or stores them until someone takes them. deliver()
 * chooses by m_listener, which listen() sets and the listener's destruction clears. Waiting links
 * need a separate takeWaiting() call, as listen() does not replay them.
 */
#include "platform/links/link_source.h"

#include <QUrl>

QString LinkSource::forLog(const QString& link)
{
    QUrl url(link);
    QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    // A trailing slash leaves empty segments; without this the code would not be the last one.
    while (!segments.isEmpty() && segments.last().isEmpty())
        segments.removeLast();
    if (segments.size() < 2)
        return link;
    const QString kind = QUrl::fromPercentEncoding(segments.at(segments.size() - 2).toUtf8());
    if (kind != QLatin1String("access_course") && kind != QLatin1String("user_referral"))
        return link;
    segments.last() = QStringLiteral("***");
    url.setPath(segments.join(u'/'), QUrl::TolerantMode);
    // The query may carry the code too.
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

LinkSource& LinkSource::instance()
{
    static LinkSource source;
    return source;
}

void LinkSource::deliver(const QString& link)
{
    if (!m_listener) {
        m_waiting << link;
        return;
    }
    // Copied: the handler may replace the listener while it runs.
    const auto handler = m_handler;
    handler(link);
}

LinkSource::~LinkSource()
{
    if (m_listener)
        disconnect(m_listener, &QObject::destroyed, this, nullptr);
}

QStringList LinkSource::takeWaiting()
{
    return std::exchange(m_waiting, {});
}

void LinkSource::listen(QObject* context, std::function<void(const QString&)> handler)
{
    // The previous listener's destroyed signal must no longer reach this object once it is
    // replaced.
    if (m_listener)
        disconnect(m_listener, &QObject::destroyed, this, nullptr);
    m_listener = context;
    m_handler = std::move(handler);
    connect(context, &QObject::destroyed, this, [this, context] {
        if (m_listener != context)
            return;
        m_listener = nullptr;
        m_handler = {};
    });
}
