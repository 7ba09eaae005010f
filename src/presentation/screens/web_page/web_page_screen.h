#pragma once

#include "presentation/componants/web_page_frame.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class AppBarWidget;
class EmbeddedWebPage;
class ErrorWidgetWithTryAgain;
class QToolButton;

// A web page opened from inside the client (a link in a lesson's text): the page in the window,
// its title and host in the bar, a thin progress line while it loads, and a button that opens it
// in the system's browser instead. The web engine is loaded when the first such page opens.
// Only web addresses (http, https) are opened.
class WebPageScreen : public QWidget
{
    Q_OBJECT
public:
    explicit WebPageScreen(const QUrl& url, QWidget* parent = nullptr);
    ~WebPageScreen() override;

    QUrl url() const { return m_url; }
    AppBarWidget* appBar() const { return m_bar; }
    EmbeddedWebPage* page() const { return m_page; }
    // The panel shown when the page cannot be shown (no web engine, an address refused, a failed
    // load); nothing otherwise.
    QWidget* errorPanel() const { return m_frame ? m_frame->errorPanel() : nullptr; }
    QToolButton* openOutsideButton() const { return m_outside; }

    // Whether `url` may be opened in the window.
    static bool opens(const QUrl& url);

Q_SIGNALS:
    void loaded(bool ok);

private:
    QUrl m_url;
    AppBarWidget* m_bar = nullptr;
    EmbeddedWebPage* m_page = nullptr;
    std::unique_ptr<WebPageFrame> m_frame;
    QToolButton* m_outside = nullptr;
};
