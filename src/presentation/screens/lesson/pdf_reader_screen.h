#pragma once

#include "core/routes/route_arguments.h"

#include <QBuffer>
#include <QUrl>
#include <QWidget>

class AppBarWidget;
class CustomText;
class DefaultButton;
class DocumentDownload;
class IconButton;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QStackedWidget;

// The in-window reader of a lesson's PDF document behind "/pdfReader": the document is fetched
// with a progress bar, then shown page under page with the page number, zoom and a button that
// opens it in the system's application. A failed download or a file that is not a PDF shows a
// clear message with a retry. Keys: PgUp / PgDn pages, Ctrl+= / Ctrl+- zoom, Esc goes back.
class PdfReaderScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { loading, document, error };

    explicit PdfReaderScreen(PdfReaderArgs args, QWidget* parent = nullptr);
    ~PdfReaderScreen() override;

    static constexpr double minZoom = 0.25;
    static constexpr double maxZoom = 4.0;
    static constexpr double zoomStep = 1.25;

    Shown shown() const;
    QUrl url() const { return m_url; }
    int pageCount() const;
    int currentPage() const;
    QString pageText() const;
    QString errorText() const;
    double zoom() const;

    AppBarWidget* appBar() const { return m_bar; }
    QPdfView* view() const { return m_view; }
    QProgressBar* progressBar() const { return m_progress; }
    DefaultButton* retryButton() const { return m_retry; }
    IconButton* openButton() const { return m_openExternally; }
    IconButton* zoomInButton() const { return m_zoomIn; }
    IconButton* zoomOutButton() const { return m_zoomOut; }
    IconButton* nextButton() const { return m_next; }
    IconButton* previousButton() const { return m_previous; }

    void download();
    void goToPage(int page);
    void zoomBy(double factor);
    void openExternally();

private:
    void showError(const QString& text);
    void documentStatus();
    void updateBar();

    QUrl m_url;
    AppBarWidget* m_bar;
    QStackedWidget* m_stack;
    QWidget* m_loadingPage;
    QWidget* m_errorPage;
    QProgressBar* m_progress;
    CustomText* m_error;
    DefaultButton* m_retry;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QBuffer m_bytes;
    DocumentDownload* m_download;
    CustomText* m_pageLabel;
    IconButton* m_previous;
    IconButton* m_next;
    IconButton* m_zoomOut;
    IconButton* m_zoomIn;
    IconButton* m_openExternally;
};
