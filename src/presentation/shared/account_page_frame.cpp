/*
 * Assembles a page in two steps: the constructor puts the bar in the page and prepares a detached
 * column, and finish() adds the button and joins the two. In between, the title, the explanation
 * and the page's own widgets stack in the order they are added. The frame has no destructor and
 * holds plain pointers to widgets.
 */
#include "presentation/shared/account_page_frame.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/scroll_page.h"

#include <QBoxLayout>
#include <QScrollArea>

AccountPageFrame::AccountPageFrame(QWidget* page, const QString& objectName, const QMargins& margins)
    : m_page(page)
{
    page->setObjectName(objectName);
    page->setAutoFillBackground(true);
    m_layout = new QVBoxLayout(page);
    ui::setMargins(m_layout, 0);
    ui::setSpacing(m_layout, 0);
    m_appBar = new AuthAppBar(QString(), true, page);
    m_layout->addWidget(m_appBar);

    // Parentless until finish() wraps it, like every scrolling page column.
    m_content = new QWidget;
    // The column belongs to m_content, so widgets can be added before the content has a place in
    // the page.
    m_column = new QVBoxLayout(m_content);
    ui::setMargins(m_column, margins.left(), margins.top(), margins.right(), margins.bottom());
    ui::setSpacing(m_column, 0);
}

CustomText* AccountPageFrame::addTitle(const QString& text, double size, int weight)
{
    // The title is returned so that the page can adjust it later; the gap below is a separate
    // layout item.
    auto* title = new CustomText(text, TextStyleEnum::normal, m_content);
    title->setFontSize(size);
    title->setFontWeight(weight);
    m_column->addWidget(title);
    ui::addSpace(m_column, 10);
    return title;
}

CustomText* AccountPageFrame::addExplanation(const QString& text)
{
    auto* explanation = new CustomText(text, TextStyleEnum::normal, m_content);
    explanation->setTextColor(AppColors::greyText());
    explanation->setFontSize(14);
    explanation->setWordWrap(true);
    m_column->addWidget(explanation);
    ui::addSpace(m_column, 10);
    return explanation;
}

DefaultButton* AccountPageFrame::finish(const QString& label, const QString& objectName,
                                        std::function<void()> onPressed)
{
    auto* button = new DefaultButton(label, std::move(onPressed), m_content);
    button->setObjectName(objectName);
    button->setLabelColor(AppColors::white());
    m_column->addWidget(button);
    // The stretch takes the spare height below the button, so a short form stays at the top.
    m_column->addStretch(1);
    // Until this call the column is not in the page at all. The factor 1 gives the scroll area the
    // height the bar leaves.
    m_layout->addWidget(wrapInScroll(m_content, m_page), 1);
    return button;
}
