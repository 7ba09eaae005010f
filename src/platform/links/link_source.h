#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Where incoming links arrive: the link that started the application (its command line) and the
// links handed over later by second instances (the single-instance channel, or the URL scheme
// handler that starts one). A second instance may hand a link over while this one is still
// starting; such links wait until the application listens, so none is lost.
class LinkSource : public QObject
{
    Q_OBJECT
public:
    static LinkSource& instance();
    // Stops watching the listener first: a listener that is this object (or goes with it) would
    // otherwise report its end after the members are gone.
    ~LinkSource() override;

    QString initialLink() const { return m_initialLink; }
    void setInitialLink(const QString& link) { m_initialLink = link; }

    // Hands a later link to the listener, or keeps it until there is one.
    void deliver(const QString& link);
    // The links delivered before anyone listened, oldest first; they are handed out once.
    QStringList takeWaiting();
    // Starts handing later links to `handler` for as long as `context` lives. Only one listener is
    // kept; links that wait are not passed to it (see takeWaiting).
    void listen(QObject* context, std::function<void(const QString&)> handler);
    bool listening() const { return m_listener != nullptr; }

    // A link as it may appear in a log: the code of an access-course or referral link (a credential
    // of sorts) is replaced by "***"; other links stay whole.
    static QString forLog(const QString& link);

private:
    QString m_initialLink;
    QStringList m_waiting;
    QObject* m_listener = nullptr;
    std::function<void(const QString&)> m_handler;
};
