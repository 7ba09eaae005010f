/*
 * Builds a page with one e-mail field and asks the AuthCubit for a password reset once the form is
 * valid. The address is copied into the cubit's `forgetPassRequest` as it is typed, and `submit`
 * also passes the field's current text to `forgetPassword`.
 */
#include "presentation/screens/forget_pass/forget_pass_screen.h"

#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/window_fraction_space.h"
#include "presentation/shared/account_page_frame.h"

#include <QBoxLayout>

ForgetPassScreen::ForgetPassScreen(QWidget* parent) : QWidget(parent)
{
    AccountPageFrame frame(this, QStringLiteral("forgetPassScreen"), QMargins(30, 10, 30, 20));
    frame.addTitle(QStringLiteral("اعادة تعين كلمه المرور"), 16, 700);
    frame.addExplanation(QStringLiteral("أدخل البريد الإلكتروني المرتبط بحسابك وسنرسل بريدًا إلكترونيًا يحتوي "
                                        "على إرشادات لإعادة تعيين كلمة المرور الخاصة بك"));

    // The validator keeps a pointer to the page's own member, so it must not be run after the page
    // is gone.
    const Validation* v = &m_validation;
    m_email = new AuthLoginField(
        { .label = QStringLiteral("عنوان البريد الالكتروني"),
          .hint = QString::fromUtf16(kSampleEmail),
          .keyboardType = KeyboardType::emailAddress,
          .onChange = [this](const QString& t) { AuthCubit::get(this).forgetPassRequest.email = t; },
          .validator = [v](const QString& s) { return v->emailValidation(s); },
          .padding = QMargins(0, 10, 0, 10) },
        frame.content());
    m_email->setObjectName(QStringLiteral("forgetEmail"));
    frame.column()->addWidget(m_email);
    // This form is a member, so each instance of the page checks its own field and there is
    // nothing to unregister at the end.
    m_form.add(m_email->field());

    frame.column()->addWidget(new WindowFractionSpace(0.54, frame.content()));
    frame.finish(QStringLiteral("إعادة تعين"), QStringLiteral("forgetButton"), [this] { submit(); });
}

void ForgetPassScreen::submit()
{
    if (!m_form.validate())
        return;
    AuthCubit::get(this).forgetPassword(m_email->text());
}
