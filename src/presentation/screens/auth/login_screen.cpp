/*
 * Lays out the sign-in tab as one scrolling column: the shared LoginForm supplies the fields and
 * the recovery link, and this page styles the link and adds the button. The button only calls the
 * form's submit(), so validation and sign-in stay in LoginForm.
 */
#include "presentation/screens/auth/login_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/login_form.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/auth/window_fraction_space.h"

#include <QBoxLayout>
#include <QScrollArea>

LoginScreen::LoginScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 0, 10, 0, 20);
    ui::setSpacing(column, 0);

    m_form = new LoginForm(this);
    // Adding the fields to this column makes them children of `content`, so they scroll with it
    // although the form created them on the page.
    auto* forgot = m_form->addTo(column, content, QStringLiteral("نسيت كلمة المرور"));
    forgot->setTextFont(12, 500);
    forgot->setUnderline(true);

    column->addWidget(new WindowFractionSpace(0.35, content));

    auto* buttonRow = new QHBoxLayout;
    ui::setMargins(buttonRow, 30, 0, 30, 0);
    auto* login = new DefaultButton(
        QStringLiteral("تسجيل دخول"), [this] { m_form->submit(); }, content);
    login->setObjectName(QStringLiteral("loginButton"));
    login->setLabelColor(AppColors::white());
    buttonRow->addWidget(login);
    column->addLayout(buttonRow);
    // Takes up spare height below the button, so the rows above are not spread apart in a tall
    // window.
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInScroll(content, this));
}
