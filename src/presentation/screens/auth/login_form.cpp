/*
 * Builds the e-mail and password fields once for the pages that share them, and signs in with what
 * they hold. A page creates the form, calls addTo() to place the fields and the recovery link in
 * its own column, and calls submit() from its own button. Submitting runs the validators first,
 * and only valid input goes on to the page's AuthCubit.
 */
#include "presentation/screens/auth/login_form.h"

#include "core/routes/route_names.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QBoxLayout>

LoginForm::LoginForm(QWidget* page) : QObject(page), m_page(page)
{
    // The validators keep this pointer into the form, so the form has to live as long as the
    // fields can be validated. Both start out as children of the page.
    const Validation* v = &m_validation;
    m_email = new AuthLoginField({ .label = QStringLiteral("البريد الالكتروني"),
                                   .hint = QString::fromUtf16(kSampleEmail),
                                   .iconName = QStringLiteral("person"),
                                   .keyboardType = KeyboardType::emailAddress,
                                   .validator = [v](const QString& s) { return v->emailValidation(s); } },
                                 page);
    m_email->setObjectName(QStringLiteral("loginEmail"));
    m_password
        = new AuthLoginField({ .label = QStringLiteral("كلمة المرور"),
                               .hint = QStringLiteral("********"),
                               .iconName = QStringLiteral("lock"),
                               .keyboardType = KeyboardType::visiblePassword,
                               .validator = [v](const QString& s) { return v->defaultValidation(s); } },
                             page);
    m_password->setObjectName(QStringLiteral("loginPassword"));
    // Both fields must be registered here, since submit() checks them through m_form and not one
    // by one.
    m_form.setFields({ m_email->field(), m_password->field() });
}

TextLinkButton* LoginForm::addTo(QVBoxLayout* column, QWidget* content, const QString& forgotLabel)
{
    column->addWidget(m_email);
    ui::addSpace(column, 15);
    column->addWidget(m_password);

    auto* forgotRow = new QHBoxLayout;
    ui::setMargins(forgotRow, 30, 0, 30, 0);
    forgotRow->addStretch(1);
    auto* forgot = new TextLinkButton(forgotLabel, content);
    forgot->setObjectName(QStringLiteral("forgotPasswordButton"));
    // The page is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards. With no navigator around the page, the click does nothing.
    connect(forgot, &QAbstractButton::clicked, m_page, [page = m_page] {
        if (auto* nav = WidgetNavigator::of(page))
            nav->pushNamed(Routes::forgetPass);
    });
    forgotRow->addWidget(forgot);
    column->addLayout(forgotRow);
    return forgot;
}

void LoginForm::submit()
{
    // Validation comes first in the condition, so it runs on every submit.
    if (!m_form.validate() || !m_page)
        return;
    // The holder navigates on success; the screens show nothing of their own for its states.
    AuthCubit::get(m_page).login(m_email->text(), m_password->text());
}
