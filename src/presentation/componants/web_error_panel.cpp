/*
 * Builds a self-contained panel with a wrapped message and, when a retry function is given, a
 * button that runs it. The caller places the panel and takes it away again; nothing here hides it
 * on retry.
 */
#include "presentation/componants/web_error_panel.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* webErrorPanel(const QString& name, const QString& retryName, const QString& message,
                       std::function<void()> retry, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    ui::setMargins(column, 24);
    ui::setSpacing(column, 16);
    auto* text = CustomText::styled(message, 16, 500, AppColors::greyShade(800), panel);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // The stretches of 1 above and 2 below share the free height: of 300 spare pixels, 100 go
    // above the content and 200 below.
    column->addStretch(1);
    column->addWidget(text);
    // An empty function means no button.
    if (retry) {
        auto* button = new DefaultButton(QStringLiteral("اعادة المحاولة"), std::move(retry), panel);
        button->setObjectName(retryName);
        button->setIconName(QStringLiteral("replay"));
        button->setButtonWidth(200);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);
    return panel;
}
