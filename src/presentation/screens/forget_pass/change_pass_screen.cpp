#include "presentation/screens/forget_pass/change_pass_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/validation.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/window_fraction_space.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace {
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
    setObjectName(QStringLiteral("changePassScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);
    layout->addWidget(new AuthAppBar(QString(), true, this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 30, 10, 30, 20);
    ui::setSpacing(column, 0);

    auto* title = new CustomText(QStringLiteral("انشاء كلمة مرور جديدة"), TextStyleEnum::normal, content);
    title->setFontSize(16);
    title->setFontWeight(700);
    column->addWidget(title);
    ui::addSpace(column, 10);
    auto* text = new CustomText(
        QStringLiteral("يجب أن تكون كلمة مرورك الجديدة مختلفة عن كلمات المرور السابقة المستخدمة"),
        TextStyleEnum::normal, content);
    text->setTextColor(AppColors::greyText());
    text->setFontSize(14);
    text->setWordWrap(true);
    column->addWidget(text);
    ui::addSpace(column, 10);

    const auto required = [](const QString& s) { return validation().defaultValidation(s); };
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

    formKey().setFields({ m_code->field(), m_password->field(), m_confirmation->field() });

    column->addWidget(new WindowFractionSpace(0.35, content));
    auto* send = new DefaultButton(
        QStringLiteral("تسجيل دخول"), [this] { submit(); }, content);
    send->setObjectName(QStringLiteral("resetButton"));
    send->setLabelColor(Qt::white);
    column->addWidget(send);
    column->addStretch(1);

    layout->addWidget(wrapInScroll(content, this), 1);
}

ChangePassScreen::~ChangePassScreen()
{
    if (formKey().contains(m_code->field()))
        formKey().clear();
}

void ChangePassScreen::submit()
{
    if (!formKey().validate())
        return;
    AuthCubit::get(this).restPassword(this);
}
