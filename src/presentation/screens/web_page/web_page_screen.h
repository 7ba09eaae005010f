#pragma once

#include <QUrl>
#include <QWidget>

class AppBarWidget;
class EmbeddedWebPage;
class ErrorWidgetWithTryAgain;
class QProgressBar;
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
    QWidget* errorPanel() const { return m_error; }
    QToolButton* openOutsideButton() const { return m_outside; }

    // Whether `url` may be opened in the window.
    static bool opens(const QUrl& url);

Q_SIGNALS:
    void loaded(bool ok);

private:
    void showError(const QString& message, bool canRetry);

    QUrl m_url;
    AppBarWidget* m_bar = nullptr;
    EmbeddedWebPage* m_page = nullptr;
    QProgressBar* m_progress = nullptr;
    QToolButton* m_outside = nullptr;
    QWidget* m_error = nullptr;
};
