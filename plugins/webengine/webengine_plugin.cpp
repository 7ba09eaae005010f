// The web engine of the client, in a plugin of its own: the client loads it the first time a web
// page is shown inside the window.

#include "presentation/componants/embedded_web.h"

#include <QCoreApplication>
#include <QObject>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

namespace {

// One profile for every page: in memory only, so nothing a page stores (cookies, cache, local
// storage) outlives the client, and no page can read what another session left.
QWebEngineProfile* sharedProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance()); // off the record: no storage name
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        p->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        p->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        return p;
    }();
    return profile;
}

// A page that asks its owner before it goes to another address.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(EmbeddedWebPage& owner, QObject* parent)
        : QWebEnginePage(sharedProfile(), parent), m_owner(owner)
    { }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && m_owner.onNavigation && !m_owner.onNavigation(url))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    EmbeddedWebPage& m_owner;
};

class WebPageView : public QWebEngineView, public EmbeddedWebPage
{
public:
    explicit WebPageView(QWidget* parent) : QWebEngineView(parent)
    {
        setPage(new GuardedPage(*this, this));
        connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& u) {
            if (onUrlChanged)
                onUrlChanged(u);
        });
        connect(this, &QWebEngineView::titleChanged, this, [this](const QString& t) {
            if (onTitleChanged)
                onTitleChanged(t);
        });
        connect(this, &QWebEngineView::loadProgress, this, [this](int p) {
            if (onLoadProgress)
                onLoadProgress(p);
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (onLoadFinished)
                onLoadFinished(ok);
        });
        connect(page(), &QWebEnginePage::fullScreenRequested, this,
                [this](QWebEngineFullScreenRequest request) {
                    request.accept();
                    if (onFullScreen)
                        onFullScreen(request.toggleOn());
                });
    }

    // The news stops before the parts of the page go: the view can still report a load while it
    // is destroyed, after the callbacks it would call are gone.
    ~WebPageView() override
    {
        QObject::disconnect(this, nullptr, this, nullptr);
        if (page())
            page()->disconnect(this);
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void reload() override { QWebEngineView::reload(); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void runJavaScript(const QString& script) override { page()->runJavaScript(script); }
};

} // namespace

class WebEnginePlugin : public QObject, public WebEngineFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebEngineFactory_iid)
    Q_INTERFACES(WebEngineFactory)

public:
    WebEnginePlugin()
    {
#if defined(Q_OS_LINUX)
        // The engine's sandbox cannot start for the superuser (containers, CI machines).
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    }

    EmbeddedWebPage* create(QWidget* parent) override
    {
        return new WebPageView(parent);
    }
};

#include "webengine_plugin.moc"
