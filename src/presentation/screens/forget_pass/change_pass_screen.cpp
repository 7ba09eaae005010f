/*
 * Builds the form for a new password and copies each field's text into the `forgetPassRequest` of
 * the AuthCubit as it changes. `submit` checks the form and calls `restPassword` without
 * arguments, so the values travel in that request and not in the call. The form object is static
 * and outlives the page, which is why the constructor registers its fields there and the
 * destructor takes them out again.
 */
#include "presentation/screens/forget_pass/change_pass_screen.h"

#include "core/utils/validation.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/window_fraction_space.h"
#include "presentation/shared/account_page_frame.h"

#include <QBoxLayout>

namespace {
// Built on first use and kept for the life of the process, so the validators can call it without
// capturing anything from the page.
const Validation& validation()
{
    static const Validation v;
    return v;
}
} // namespace

FormValidator& ChangePassScreen::formKey()
{
    static FormValidator form;
    return form;
}

ChangePassScreen::ChangePassScreen(QWidget* parent) : QWidget(parent)
{
    AccountPageFrame frame(this, QStringLiteral("changePassScreen"), QMargins(30, 10, 30, 20));
    frame.addTitle(QStringLiteral("انشاء كلمة مرور جديدة"), 16, 700);
    frame.addExplanation(
        QStringLiteral("يجب أن تكون كلمة مرورك الجديدة مختلفة عن كلمات المرور السابقة المستخدمة"));
    QWidget* content = frame.content();
    QVBoxLayout* column = frame.column();

    const auto required = [](const QString& s) { return validation().defaultValidation(s); };
    // The helper captures the constructor's locals by reference and must not be kept beyond it.
    // The callbacks it passes on hold only `this`.
    const auto make = [&](const QString& label, const QString& name, DefaultTextField::Validator validator,
                          std::function<void(const QString&)> onChange) {
        auto* f = new AuthLoginField({ .label = label,
                                       .hint = QStringLiteral("********"),
                                       .iconName = QStringLiteral("lock"),
                                       .keyboardType = KeyboardType::visiblePassword,
                                       .onChange = std::move(onChange),
                                       .validator = std::move(validator),
                                       .padding = QMargins(0, 10, 0, 10) },
                                     content);
        f->setObjectName(name);
        column->addWidget(f);
        return f;
    };
    m_code = make(QStringLiteral("الكود المرسل "), QStringLiteral("resetCode"), required,
                  [this](const QString& t) { AuthCubit::get(this).forgetPassRequest.code = t; });
    m_password = make(QStringLiteral("كلمة المرور"), QStringLiteral("resetPassword"), required,
                      [this](const QString& t) { AuthCubit::get(this).forgetPassRequest.password = t; });
    // The server decides whether the two passwords match.
    m_confirmation
        = make(QStringLiteral("تاكيد كلمة المرور"), QStringLiteral("resetConfirm"), {},
               [this](const QString& t) { AuthCubit::get(this).forgetPassRequest.passwordConfirmation = t; });

    // Replaces whatever fields the shared form held, so a page built later takes it over from an
    // earlier one.
    formKey().setFields({ m_code->field(), m_password->field(), m_confirmation->field() });

    column->addWidget(new WindowFractionSpace(0.35, content));
    frame.finish(QStringLiteral("تسجيل دخول"), QStringLiteral("resetButton"), [this] { submit(); });
}

ChangePassScreen::~ChangePassScreen()
{
    // Clears the form only if it still holds this page's fields. Say page A is open and page B is
    // built: the form now has B's fields, so destroying A finds its code field missing and leaves
    // B's form intact. The field can still be read here, because child widgets are deleted later,
    // in QWidget's destructor.
    if (formKey().contains(m_code->field()))
        formKey().clear();
}

void ChangePassScreen::submit()
{
    // A failed check sends nothing and leaves the request as typed.
    if (!formKey().validate())
        return;
    AuthCubit::get(this).restPassword();
}
