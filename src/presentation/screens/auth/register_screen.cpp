/*
 * Lays out the shared sign-up form as one scrolling column: fields, terms, a gap tied to the
 * window height, then the button. RegisterForm owns the validation and the request; this page only
 * places its widgets and forwards the button press to submit.
 */
#include "presentation/screens/auth/register_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/accept_terms.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/register_form.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/window_fraction_space.h"

#include <QBoxLayout>
#include <QScrollArea>

RegisterScreen::RegisterScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("registerScreen"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 0, 10, 0, 20);
    ui::setSpacing(column, 0);

    // The form creates its fields with this page as parent; adding them to the column moves them
    // under content, so they scroll with it.
    m_form = new RegisterForm(RegisterForm::Kind::tab, this);
    const QList<QWidget*> fields { m_form->name(), m_form->email(), m_form->phone(), m_form->password(),
                                   m_form->confirmation() };
    // Spacing goes between fields only: five fields get four gaps.
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            ui::addSpace(column, 5);
        column->addWidget(fields[i]);
    }
    column->addWidget(m_form->acceptTerms());
    // With a window 800 high this gap is 32.
    column->addWidget(new WindowFractionSpace(0.04, content));

    auto* buttonRow = new QHBoxLayout;
    ui::setMargins(buttonRow, 30, 0, 30, 0);
    auto* create = new DefaultButton(
        QStringLiteral("انشاء حساب"), [this] { m_form->submit(); }, content);
    create->setObjectName(QStringLiteral("registerButton"));
    create->setLabelColor(AppColors::white());
    buttonRow->addWidget(create);
    column->addLayout(buttonRow);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInScroll(content, this));
}
