/*
 * Manages a progress line, a web page and an error panel in one column of a screen. The
 * constructor adds the line, createPage() adds the page below it and ties the line to its load
 * reports, and showError() hides both behind a panel. Retrying undoes that before the caller's
 * function runs.
 */
#include "presentation/componants/web_page_frame.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

WebPageFrame::WebPageFrame(QWidget* screen, QVBoxLayout* column, const QString& name)
    : m_screen(screen), m_column(column), m_name(name), m_progress(new QProgressBar(screen))
{
    m_progress->setObjectName(name + QStringLiteral("Progress"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    ui::setFixedHeight(m_progress, 3);
    column->addWidget(m_progress);
}

EmbeddedWebPage* WebPageFrame::createPage(const QString& accessibleName, const QString& noEngine)
{
    WebEngineFactory* web = embedded_web::factory();
    // Without an engine m_page stays null, so callers must check the result before using it.
    if (!web) {
        showError(noEngine);
        return nullptr;
    }
    m_page = web->create(m_screen);
    m_page->widget()->setObjectName(m_name + QStringLiteral("View"));
    m_page->widget()->setAccessibleName(accessibleName);
    m_column->addWidget(m_page->widget(), 1);
    // The callback holds this frame's pointer, so the frame must outlive the page's reports. The
    // line shows at 99 and hides at 100.
    m_page->onLoadProgress = [this](int percent) {
        m_progress->setValue(percent);
        m_progress->setVisible(percent < 100);
    };
    return m_page;
}

void WebPageFrame::showError(const QString& message, std::function<void()> retry)
{
    // The first error stays; later calls are ignored until a retry clears m_error.
    if (m_error)
        return;
    m_progress->hide();
    m_error = new QWidget(m_screen);
    m_error->setObjectName(m_name + QStringLiteral("Error"));
    auto* column = new QVBoxLayout(m_error);
    ui::setMargins(column, 24);
    ui::setSpacing(column, 16);
    auto* text = CustomText::styled(message, 16, 500, AppColors::greyShade(800), m_error);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addStretch(1);
    column->addWidget(text);
    // Retrying needs a page to bring back, so the button is left out when none was created.
    if (retry && m_page) {
        auto* button = new DefaultButton(
            QStringLiteral("اعادة المحاولة"),
            [this, retry] {
                // The pressed button belongs to the panel, so the panel is deleted later, not
                // during its own click. m_error is cleared at once so that a failure inside
                // retry() can show a new panel.
                m_error->deleteLater();
                m_error = nullptr;
                m_page->widget()->show();
                m_progress->show();
                retry();
            },
            m_error);
        button->setObjectName(m_name + QStringLiteral("Retry"));
        button->setIconName(QStringLiteral("replay"));
        button->setButtonWidth(200);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);
    if (m_page)
        m_page->widget()->hide();
    m_column->addWidget(m_error, 1);
}

void WebPageFrame::loadEnded()
{
    // Hides the line whatever percentage was reported last; a later report below 100 shows it
    // again.
    m_progress->hide();
}
