#include "platform/links/link_source.h"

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

QStringList LinkSource::takeWaiting()
{
    return std::exchange(m_waiting, {});
}

void LinkSource::listen(QObject* context, std::function<void(const QString&)> handler)
{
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
