#include "presentation/screens/auth/login_form.h"

#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/scroll_page.h"

LoginForm::LoginForm(QWidget* page) : QObject(page), m_page(page)
{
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
    m_form.setFields({ m_email->field(), m_password->field() });
}

void LoginForm::submit()
{
    if (!m_form.validate() || !m_page)
        return;
    // The holder navigates on success; the screens show nothing of their own for its states.
    AuthCubit::get(m_page).login(m_page, m_email->text(), m_password->text());
}
