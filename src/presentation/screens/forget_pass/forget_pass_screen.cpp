#include "presentation/screens/forget_pass/forget_pass_screen.h"

#include "core/themes/app_colors.h"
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

ForgetPassScreen::ForgetPassScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("forgetPassScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);
    layout->addWidget(new AuthAppBar(QString(), true, this));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 30, 10, 30, 20);
    ui::setSpacing(column, 0);

    auto* title = new CustomText(QStringLiteral("اعادة تعين كلمه المرور"), TextStyleEnum::normal, content);
    title->setFontSize(16);
    title->setFontWeight(700);
    column->addWidget(title);
    ui::addSpace(column, 10);
    auto* text
        = new CustomText(QStringLiteral("أدخل البريد الإلكتروني المرتبط بحسابك وسنرسل بريدًا إلكترونيًا يحتوي "
                                        "على إرشادات لإعادة تعيين كلمة المرور الخاصة بك"),
                         TextStyleEnum::normal, content);
    text->setTextColor(AppColors::greyText());
    text->setFontSize(14);
    text->setWordWrap(true);
    column->addWidget(text);
    ui::addSpace(column, 10);

    const Validation* v = &m_validation;
    m_email = new AuthLoginField(
        { .label = QStringLiteral("عنوان البريد الالكتروني"),
          .hint = QString::fromUtf16(kSampleEmail),
          .keyboardType = KeyboardType::emailAddress,
          .onChange = [this](const QString& t) { AuthCubit::get(this).forgetPassRequest.email = t; },
          .validator = [v](const QString& s) { return v->emailValidation(s); },
          .padding = QMargins(0, 10, 0, 10) },
        content);
    m_email->setObjectName(QStringLiteral("forgetEmail"));
    column->addWidget(m_email);
    m_form.add(m_email->field());

    column->addWidget(new WindowFractionSpace(0.54, content));
    auto* send = new DefaultButton(
        QStringLiteral("إعادة تعين"), [this] { submit(); }, content);
    send->setObjectName(QStringLiteral("forgetButton"));
    send->setLabelColor(Qt::white);
    column->addWidget(send);
    column->addStretch(1);

    layout->addWidget(wrapInScroll(content, this), 1);
}

void ForgetPassScreen::submit()
{
    if (!m_form.validate())
        return;
    AuthCubit::get(this).forgetPassword(this, m_email->text());
}
