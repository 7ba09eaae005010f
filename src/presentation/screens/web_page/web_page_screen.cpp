/*
 * Shows one web address in the window and keeps the bar in step with it. The constructor builds
 * the bar, then the frame, and only for an accepted address the embedded page, whose callbacks
 * carry title, address and load result back to the bar, the frame and the loaded signal. m_url
 * follows the page's navigation, so the title fallback and the outside button use the current
 * address, not the first.
 */
#include "presentation/screens/web_page/web_page_screen.h"

#include "core/themes/app_colors.h"
#include "domain/models/lesson/lesson_media.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/componants/web_page_frame.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/page_start.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcWeb)

WebPageScreen::WebPageScreen(const QUrl& url, QWidget* parent) : QWidget(parent), m_url(url)
{
    m_bar = new AppBarWidget(url.host(), false, this);
    m_bar->setObjectName(QStringLiteral("webPageBar"));
    m_outside = bar_buttons::icon(QStringLiteral("open_in_new"), QStringLiteral("فتح في المتصفح"),
                                  QStringLiteral("webPageOpenOutside"), AppColors::black(), m_bar);
    m_outside->setAccessibleDescription(url.toDisplayString());
    // The address is tested at click time because m_url may have changed since construction; a
    // refused one makes the click do nothing.
    connect(m_outside, &QToolButton::clicked, this, [this] {
        if (opens(m_url))
            QDesktopServices::openUrl(m_url);
    });
    // The cast is unchecked, so the bar's layout has to remain a QHBoxLayout.
    static_cast<QHBoxLayout*>(m_bar->layout())->addWidget(m_outside);
    QVBoxLayout* column = startPage(this, QStringLiteral("webPage"), AppColors::white(), m_bar);

    m_frame = std::make_unique<WebPageFrame>(this, column, QStringLiteral("webPage"));

    // After a refusal m_page stays null and loaded is not emitted.
    if (!opens(url)) {
        qCWarning(lcWeb) << "a link that is not a web address was refused:" << url.scheme();
        m_frame->showError(QStringLiteral("لا يمكن فتح هذا الرابط داخل التطبيق."));
        return;
    }
    m_page = m_frame->createPage(
        QStringLiteral("محتوى الصفحة"),
        QStringLiteral("لا يمكن عرض صفحات الويب على هذا الجهاز. افتح الرابط في المتصفح."));
    // Without a page there is nothing to wire up, but the outside button already works.
    if (!m_page)
        return;
    m_page->onTitleChanged
        = [this](const QString& title) { m_bar->setTitle(title.isEmpty() ? m_url.host() : title); };
    m_page->onUrlChanged = [this](const QUrl& now) {
        m_url = now;
        m_outside->setAccessibleDescription(now.toDisplayString());
    };
    // The signal goes out last, when the frame already shows the outcome, so a listener can read
    // errorPanel().
    m_page->onLoadFinished = [this](bool ok) {
        m_frame->loadEnded();
        if (!ok)
            m_frame->showError(QStringLiteral("تعذر تحميل الصفحة. تحقق من اتصال الإنترنت وحاول مرة أخرى."),
                               [this] { m_page->reload(); });
        Q_EMIT loaded(ok);
    };
    m_page->load(url);
}

bool WebPageScreen::opens(const QUrl& url)
{
    return lesson_media::isOpenable(url);
}

WebPageScreen::~WebPageScreen()
{
    // The page is a child and goes after this view's parts: it must not reach them meanwhile.
    if (m_page)
        m_page->detach();
}
