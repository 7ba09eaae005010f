/*
 * Stacks three pages in one layout and brings one of them to the front according to two flags. The
 * constructor builds them once: the content, a white page with the loading view and a white page
 * with a fixed error text. setFlags then switches between them without creating or destroying a
 * widget, so the content keeps its state while it is covered. setErrorAction extends the error
 * page in place and relies on the vertical layout that surfaceWith gives it.
 */
#include "presentation/componants/loading_and_error.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
// A plain white surface with one view centred on it.
QWidget* surfaceWith(QWidget* view, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, AppColors::white());
    page->setPalette(pal);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(view, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}
} // namespace

LoadingAndError::LoadingAndError(QWidget* child, QWidget* loadingView, QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_child(child)
{
    setObjectName(QStringLiteral("loadingAndError"));
    // The stack needs a widget for its content page, so a null child becomes an empty one.
    if (!m_child)
        m_child = new QWidget;
    m_loadingView = loadingView ? loadingView : new CircularProgressIndicator;
    m_loadingView->setObjectName(m_loadingView->objectName().isEmpty() ? QStringLiteral("loadingView")
                                                                       : m_loadingView->objectName());
    auto* errorText = new CustomText(QStringLiteral("يوجد مشكله فى البيانات"));
    errorText->setObjectName(QStringLiteral("loadingAndErrorText"));
    errorText->setFontSize(18);
    errorText->setAlignment(Qt::AlignCenter);

    m_loadingPage = surfaceWith(m_loadingView, this);
    m_loadingPage->setObjectName(QStringLiteral("loadingPage"));
    m_errorPage = surfaceWith(errorText, this);
    m_errorPage->setObjectName(QStringLiteral("errorPage"));
    m_stack->addWidget(m_child);
    m_stack->addWidget(m_loadingPage);
    m_stack->addWidget(m_errorPage);
    m_stack->setCurrentWidget(m_child);
}

void LoadingAndError::setErrorAction(QWidget* action)
{
    auto* column = static_cast<QVBoxLayout*>(m_errorPage->layout());
    // Between the text and the stretch under it.
    column->insertSpacing(column->count() - 1, ui::dp(16));
    // The spacing has already raised the count, so it is read again. From stretch, text, stretch
    // the spacing goes in at index 2 and the action at 3, which keeps the last stretch at the end.
    column->insertWidget(column->count() - 1, action, 0, Qt::AlignCenter);
}

void LoadingAndError::setFlags(bool error, bool loading)
{
    m_shown = error ? Shown::error : loading ? Shown::loading : Shown::child;
    switch (m_shown) {
    case Shown::error:
        m_stack->setCurrentWidget(m_errorPage);
        break;
    case Shown::loading:
        m_stack->setCurrentWidget(m_loadingPage);
        break;
    case Shown::child:
        // The QPointer turns null if the content is deleted elsewhere; the stack's page is then
        // left unchanged.
        if (m_child)
            m_stack->setCurrentWidget(m_child);
        break;
    }
}
