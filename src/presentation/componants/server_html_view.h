#pragma once

#include <QSet>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <optional>

// Shows HTML that comes from the academy server (content pages, text lessons) without letting it
// reach this machine: pictures come only over https (plain http on a loopback host) through the
// image cache, or from the bundled resources; nothing else is loaded, so no "file:" address, local
// path or network share is ever opened. Links open in the system's browser or mail client (http,
// https, mailto) and nowhere else.
class ServerHtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit ServerHtmlView(QWidget* parent = nullptr);

    // Replaces the shown HTML; pictures arrive as the image cache delivers them.
    void setServerHtml(const QString& html);

    // Where a resource named in server HTML may be loaded from: the bundled resource ("qrc:"), or
    // the address resolved against the academy's host and allowed for the network; nothing for
    // anything else (a file, a path with backslashes, another scheme).
    static std::optional<QUrl> allowedSource(const QUrl& name);
    // Whether a link may be handed to the system (http, https, mailto).
    static bool isOpenableLink(const QUrl& url);
    // What a pressed link does instead of opening in the system's application (a lesson's text
    // opens it inside the window). Links that may not be opened never reach it.
    void setLinkHandler(std::function<void(const QUrl&)> handler) { m_linkHandler = std::move(handler); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    class Document;
    void pictureArrived(const QUrl& name, const QImage& image);

    QSet<QUrl> m_requested;
    std::function<void(const QUrl&)> m_linkHandler;
};
