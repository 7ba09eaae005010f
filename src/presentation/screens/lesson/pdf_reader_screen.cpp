#include "presentation/screens/lesson/pdf_reader_screen.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/documents/document_download.h"
#include "domain/models/lesson/lesson_media.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/icon_button.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/shared/page_start.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReader, "academy.documents")

namespace {
const QString kDownloadFailed
    = QStringLiteral("تعذّر تحميل المستند. تحقّق من اتصالك بالإنترنت ثم أعد المحاولة.");
const QString kNotPdf = QStringLiteral("تعذّر فتح الملف: ليس مستند PDF صالحاً.");
const QString kRefused = QStringLiteral("لا يمكن فتح هذا المستند: عنوانه غير مدعوم.");
const QString kTooLarge = QStringLiteral("المستند أكبر من أن يُعرض هنا. افتحه في التطبيق الخارجي.");

IconButton* toolButton(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new IconButton(name, parent);
    button->setIcon(AppIcons::icon(icon, AppColors::greyShade(900)));
    button->setIconSize(QSize(ui::dp(24), ui::dp(24)));
    ui::setFixedSize(button, 40, 40);
    return button;
}
} // namespace

PdfReaderScreen::PdfReaderScreen(PdfReaderArgs args, QWidget* parent)
    : QWidget(parent),
      m_url(QUrl(args.url)),
      m_document(new QPdfDocument(this)),
      m_download(new DocumentDownload(this))
{
    const QString title = args.title.isEmpty() ? QStringLiteral("المستند") : args.title;
    m_bar = new AppBarWidget(title, true, this);
    QVBoxLayout* column = startPage(this, QStringLiteral("pdfReaderScreen"), AppColors::white(), m_bar);

    // The tools, in reading order: pages, zoom, the system's application.
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("pdfReaderTools"));
    auto* row = new QHBoxLayout(tools);
    ui::setMargins(row, 16, 4, 16, 4);
    ui::setSpacing(row, 6);
    m_previous = toolButton(QStringLiteral("chevron_right"), QStringLiteral("الصفحة السابقة"), tools);
    m_previous->setObjectName(QStringLiteral("pdfPrevious"));
    row->addWidget(m_previous);
    m_pageLabel = CustomText::styled(QString(), 14, 500, AppColors::greyShade(800), tools);
    m_pageLabel->setObjectName(QStringLiteral("pdfPageNumber"));
    row->addWidget(m_pageLabel);
    m_next = toolButton(QStringLiteral("chevron_left"), QStringLiteral("الصفحة التالية"), tools);
    m_next->setObjectName(QStringLiteral("pdfNext"));
    row->addWidget(m_next);
    row->addStretch(1);
    m_zoomOut = toolButton(QStringLiteral("zoom_out"), QStringLiteral("تصغير"), tools);
    m_zoomOut->setObjectName(QStringLiteral("pdfZoomOut"));
    row->addWidget(m_zoomOut);
    m_zoomIn = toolButton(QStringLiteral("zoom_in"), QStringLiteral("تكبير"), tools);
    m_zoomIn->setObjectName(QStringLiteral("pdfZoomIn"));
    row->addWidget(m_zoomIn);
    m_openExternally
        = toolButton(QStringLiteral("open_in_new"), QStringLiteral("فتح في التطبيق الخارجي"), tools);
    m_openExternally->setObjectName(QStringLiteral("pdfOpenExternally"));
    row->addWidget(m_openExternally);
    column->addWidget(tools);

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);

    // Fetching: the share that arrived.
    m_loadingPage = new QWidget(m_stack);
    auto* loading = new QVBoxLayout(m_loadingPage);
    ui::setMargins(loading, 48, 0, 48, 0);
    loading->addStretch(1);
    auto* loadingText = CustomText::styled(QStringLiteral("جارٍ تحميل المستند…"), 16, 500,
                                           AppColors::greyShade(800), m_loadingPage);
    loadingText->setAlignment(Qt::AlignCenter);
    loading->addWidget(loadingText);
    m_progress = new QProgressBar(m_loadingPage);
    m_progress->setObjectName(QStringLiteral("pdfDownloadProgress"));
    m_progress->setAccessibleName(QStringLiteral("تقدم التحميل"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 0);
    ui::setMaximumWidth(m_progress, 420);
    ui::setFixedHeight(m_progress, 8);
    loading->addWidget(m_progress, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_stack->addWidget(m_loadingPage);

    m_errorPage = new QWidget(m_stack);
    auto* error = new QVBoxLayout(m_errorPage);
    ui::setMargins(error, 48, 0, 48, 0);
    ui::setSpacing(error, 16);
    error->addStretch(1);
    m_error = CustomText::styled(QString(), 16, 500, AppColors::red(), m_errorPage);
    m_error->setObjectName(QStringLiteral("pdfError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    error->addWidget(m_error);
    m_retry = new DefaultButton(
        QStringLiteral("إعادة المحاولة"), [this] { download(); }, m_errorPage);
    m_retry->setObjectName(QStringLiteral("pdfRetry"));
    ui::setMaximumWidth(m_retry, 320);
    error->addWidget(m_retry, 0, Qt::AlignHCenter);
    error->addStretch(1);
    m_stack->addWidget(m_errorPage);

    m_view = new QPdfView(m_stack);
    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setAccessibleName(title);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(ui::dp(12));
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setBackgroundRole(QPalette::Mid);
    m_stack->addWidget(m_view);

    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { zoomBy(zoomStep); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { zoomBy(1 / zoomStep); });
    connect(m_openExternally, &QToolButton::clicked, this, &PdfReaderScreen::openExternally);
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &PdfReaderScreen::updateBar);
    connect(m_document, &QPdfDocument::statusChanged, this, &PdfReaderScreen::documentStatus);

    connect(m_download, &DocumentDownload::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0) {
            m_progress->setRange(0, 1000);
            m_progress->setValue(static_cast<int>(received * 1000 / total));
        }
    });
    connect(m_download, &DocumentDownload::failed, this, [this](DocumentDownload::Error e) {
        switch (e) {
        case DocumentDownload::Error::refusedAddress:
            showError(kRefused);
            break;
        case DocumentDownload::Error::tooLarge:
            showError(kTooLarge);
            break;
        default:
            showError(kDownloadFailed);
            break;
        }
    });
    connect(m_download, &DocumentDownload::finished, this, [this](const QByteArray& bytes) {
        if (!bytes.startsWith("%PDF-")) {
            qCWarning(lcReader) << "the document is not a PDF";
            showError(kNotPdf);
            return;
        }
        m_document->close();
        m_bytes.close();
        m_bytes.setData(bytes);
        m_bytes.open(QIODevice::ReadOnly);
        m_document->load(&m_bytes);
        documentStatus();
    });

    // Keys of the reader, for as long as it is the page shown (the window's focus may still be on the
    // navigator that opened it).
    const auto key = [this](const QKeySequence& sequence, std::function<void()> action) {
        auto* shortcut = new QShortcut(sequence, this, std::move(action));
        shortcut->setContext(Qt::WindowShortcut);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { goToPage(currentPage() - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(zoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomBy(zoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomBy(1 / zoomStep); });
    key(QKeySequence(Qt::Key_Escape), [] {
        if (Navigator* nav = Utiles::navigatorKey().currentState();
            nav && nav->topRoute() == Routes::pdfReader)
            nav->pop();
    });

    updateBar();
    download();
}

PdfReaderScreen::~PdfReaderScreen()
{
    m_download->cancel();
    m_document->close();
}

PdfReaderScreen::Shown PdfReaderScreen::shown() const
{
    if (m_stack->currentWidget() == m_view)
        return Shown::document;
    return m_stack->currentWidget() == m_errorPage ? Shown::error : Shown::loading;
}

int PdfReaderScreen::pageCount() const
{
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

int PdfReaderScreen::currentPage() const
{
    return m_view->pageNavigator()->currentPage();
}

QString PdfReaderScreen::pageText() const
{
    return m_pageLabel->text();
}

QString PdfReaderScreen::errorText() const
{
    return shown() == Shown::error ? m_error->text() : QString();
}

double PdfReaderScreen::zoom() const
{
    return m_view->zoomFactor();
}

void PdfReaderScreen::download()
{
    m_progress->setRange(0, 0);
    m_stack->setCurrentWidget(m_loadingPage);
    updateBar();
    m_download->start(m_url);
}

void PdfReaderScreen::showError(const QString& text)
{
    m_error->setText(text);
    m_stack->setCurrentWidget(m_errorPage);
    updateBar();
}

void PdfReaderScreen::documentStatus()
{
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        m_stack->setCurrentWidget(m_view);
        m_view->setFocus(Qt::OtherFocusReason);
        break;
    case QPdfDocument::Status::Error:
        qCWarning(lcReader) << "the PDF could not be read:" << m_document->error();
        showError(kNotPdf);
        break;
    default:
        break;
    }
    updateBar();
}

void PdfReaderScreen::goToPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    m_view->pageNavigator()->jump(page, QPointF(), m_view->zoomFactor());
    updateBar();
}

void PdfReaderScreen::zoomBy(double factor)
{
    if (shown() != Shown::document)
        return;
    const double next = std::clamp(m_view->zoomFactor() * factor, minZoom, maxZoom);
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(next);
    updateBar();
}

void PdfReaderScreen::openExternally()
{
    if (!lesson_media::isOpenable(m_url)) {
        qCWarning(lcReader) << "refused to open a document that is not at an http(s) address:"
                            << m_url.scheme();
        return;
    }
    if (!QDesktopServices::openUrl(m_url))
        qCWarning(lcReader) << "the system could not open the document";
}

void PdfReaderScreen::updateBar()
{
    const int count = pageCount();
    const bool ready = shown() == Shown::document && count > 0;
    const int page = ready ? std::clamp(currentPage(), 0, count - 1) : 0;
    m_pageLabel->setText(ready ? QStringLiteral("صفحة %1 من %2").arg(page + 1).arg(count) : QString());
    // A button that can no longer act hands the keyboard to the document rather than out of the page.
    const auto enable = [this](QWidget* button, bool on) {
        if (!on && button->hasFocus() && shown() == Shown::document)
            m_view->setFocus(Qt::OtherFocusReason);
        button->setEnabled(on);
    };
    enable(m_previous, ready && page > 0);
    enable(m_next, ready && page < count - 1);
    enable(m_zoomIn, ready && m_view->zoomFactor() < maxZoom);
    enable(m_zoomOut, ready && m_view->zoomFactor() > minZoom);
    enable(m_openExternally, lesson_media::isOpenable(m_url));
}
