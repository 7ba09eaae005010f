#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

// A web page shown inside the window (the YouTube player, links of a lesson's text, the payment
// page). The web engine is large, so it lives in a plugin that is loaded the first time a page is
// needed: a student who never opens one never maps it.
class EmbeddedWebPage
{
public:
    virtual ~EmbeddedWebPage() = default;

    // The page's view; deleting it deletes the page.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Runs `script` in the page's main frame (what a user does on the page, in tests).
    virtual void runJavaScript(const QString& script) = 0;

    // News of the page, on the interface thread.
    std::function<void(const QUrl&)> onUrlChanged;
    std::function<void(const QString&)> onTitleChanged;
    std::function<void(int)> onLoadProgress;
    std::function<void(bool)> onLoadFinished;
    // The page asks to cover the screen (a video's full-screen button), or to leave it.
    std::function<void(bool)> onFullScreen;
    // Asked before the page goes to another address (a link, a form, a redirect), with that
    // address; false stops it there. Frames inside the page are not asked.
    std::function<bool(const QUrl&)> onNavigation;

    // Stops the news (an owner that goes before the page calls it first).
    void detach()
    {
        onUrlChanged = {};
        onTitleChanged = {};
        onLoadProgress = {};
        onLoadFinished = {};
        onFullScreen = {};
        onNavigation = {};
    }
};

// What the web engine plugin offers. Pages keep nothing between sessions (no cookies, cache or
// storage on disk) and never see the client's token.
class WebEngineFactory
{
public:
    virtual ~WebEngineFactory() = default;
    virtual EmbeddedWebPage* create(QWidget* parent) = 0;
};

#define WebEngineFactory_iid "academy.darvel.WebEngineFactory/2"
Q_DECLARE_INTERFACE(WebEngineFactory, WebEngineFactory_iid)

namespace embedded_web {

// The factory of the web engine plugin, loaded on the first call; nothing when the plugin is
// missing or fails to load (the reason is logged, and `loadError` tells it).
WebEngineFactory* factory();
QString loadError();
// Whether the web engine has been loaded into the process.
bool isLoaded();
// The folders searched for the plugin, in order.
QStringList searchPaths();

} // namespace embedded_web
