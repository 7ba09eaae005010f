#pragma once

#include <QObject>
#include <QString>

// Where incoming links arrive: the link that started the application (its command line) and the
// links handed over later by second instances (the single-instance channel, or the URL scheme
// handler that starts one).
class LinkSource : public QObject
{
    Q_OBJECT
public:
    static LinkSource& instance();

    QString initialLink() const { return m_initialLink; }
    void setInitialLink(const QString& link) { m_initialLink = link; }

    // Hands a later link to whoever listens (the splash's subscription).
    void deliver(const QString& link) { Q_EMIT linkReceived(link); }

Q_SIGNALS:
    void linkReceived(const QString& link);

private:
    QString m_initialLink;
};
