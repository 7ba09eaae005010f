/*
 * Assembles the stand-alone sign-up page in three bands: an app bar, a scrolling column with
 * headings and form fields, and a fixed bottom part with the create button and the way back to
 * login. The form is built in its separate variant, which adds the boxed referral field, and a
 * code from the route arguments is written into that field. Pressing the button goes straight to
 * the form's submit, which does the checks and the request.
 */
#include "presentation/screens/auth/register_separate_screen.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/accept_terms.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/register_form.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QBoxLayout>
#include <QScrollArea>

RegisterSeparateScreen::RegisterSeparateScreen(std::optional<RegisterSeparateArgs> args, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("registerSeparateScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);

    auto* appBar = new AuthAppBar(QString(), true, this);
    layout->addWidget(appBar);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 0, 10, 0, 20);
    ui::setSpacing(column, 0);

    auto* title = new CustomText(QStringLiteral("أنشئ حسابك الآن"), TextStyleEnum::normal, content);
    title->setTextColor(AppColors::primiry());
    title->setFontSize(24);
    title->setFontWeight(700);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    ui::addSpace(column, 8);
    auto* subtitle = new CustomText(QStringLiteral("املأ البيانات التالية لإنشاء حساب جديد"),
                                    TextStyleEnum::normal, content);
    subtitle->setTextColor(AppColors::greyShade(600));
    subtitle->setFontSize(16);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    ui::addSpace(column, 20);

    m_form = new RegisterForm(RegisterForm::Kind::separate, this);
    // The casts give the list one element type, which the loop needs to deduce it. The referral
    // box is added rather than the field, because the field already sits in the box's own layout.
    for (QWidget* w : { static_cast<QWidget*>(m_form->name()), static_cast<QWidget*>(m_form->email()),
                        static_cast<QWidget*>(m_form->phone()), static_cast<QWidget*>(m_form->password()),
                        static_cast<QWidget*>(m_form->confirmation()), m_form->referralBox() }) {
        column->addWidget(w);
        ui::addSpace(column, 5);
    }
    column->addWidget(m_form->acceptTerms());
    column->addStretch(1);
    // The stretch of 1 gives the scroll area the height left over by the app bar and the bottom
    // part, so the button stays in view while the fields scroll.
    layout->addWidget(wrapInScroll(content, this), 1);

    // Has to follow the creation of the form. referral() is not null here because the form is of
    // the separate kind, and submit reads the field's text, so a prefilled code is sent even if
    // the user never touches it.
    if (args && !args->referralCode.isEmpty())
        m_form->referral()->setText(args->referralCode);

    auto* bottom = new QVBoxLayout;
    ui::setMargins(bottom, 30, 10, 30, 20);
    ui::setSpacing(bottom, 10);
    auto* create = new DefaultButton(
        QStringLiteral("انشاء حساب"), [this] { m_form->submit(); }, this);
    create->setObjectName(QStringLiteral("registerButton"));
    create->setLabelColor(AppColors::white());
    bottom->addWidget(create);

    auto* linkRow = new QHBoxLayout;
    ui::setSpacing(linkRow, 0);
    linkRow->addStretch(1);
    auto* haveAccount = new CustomText(QStringLiteral("لديك حساب بالفعل؟ "), TextStyleEnum::normal, this);
    haveAccount->setFontSize(14);
    linkRow->addWidget(haveAccount);
    auto* login = new TextLinkButton(QStringLiteral("تسجيل دخول"), this);
    login->setObjectName(QStringLiteral("toLoginButton"));
    login->setTextColor(AppColors::primiry());
    login->setTextFont(14, 700);
    // Login closes this route instead of pushing a new one; without a navigator above the page the
    // click does nothing.
    connect(login, &QAbstractButton::clicked, this, [this] {
        if (auto* nav = WidgetNavigator::of(this))
            nav->popRoute(this);
    });
    linkRow->addWidget(login);
    linkRow->addStretch(1);
    bottom->addLayout(linkRow);
    layout->addLayout(bottom);
}
