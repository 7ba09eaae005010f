#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class EmbeddedWebPage;
class QProgressBar;
class QVBoxLayout;
class QWidget;

// What the pages that show the web share: the thin progress line under their bar, the page itself
// (made when the web engine loads, and driving the line), and the panel that takes the page's
// place when it cannot be shown, with a retry when one makes sense.
class WebPageFrame
{
public:
    // Adds the progress line to `column` of `screen`; `name` starts the object names of the parts
    // ("webPage": "webPageProgress", "webPageView", "webPageError", "webPageRetry").
    WebPageFrame(QWidget* screen, QVBoxLayout* column, const QString& name);

    // Makes the page under the line, named `accessibleName` for screen readers. When the engine
    // cannot be loaded, shows `noEngine` in the error panel instead and yields nothing.
    EmbeddedWebPage* createPage(const QString& accessibleName, const QString& noEngine);
    // Puts the panel in the page's place (once). `retry`, when given, is offered: it first brings
    // the page and its line back, then runs.
    void showError(const QString& message, std::function<void()> retry = {});
    // A load ended: the line goes.
    void loadEnded();

    QProgressBar* progress() const { return m_progress; }
    QWidget* errorPanel() const { return m_error; }

private:
    QWidget* m_screen;
    QVBoxLayout* m_column;
    QString m_name;
    QProgressBar* m_progress;
    EmbeddedWebPage* m_page = nullptr;
    QPointer<QWidget> m_error;
};
