#include "presentation/screens/auth/otp_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/pin_input.h"
#include "presentation/screens/auth/scroll_page.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QBoxLayout>
#include <QScrollArea>

OtpScreen::OtpScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("otpScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 0);
    ui::setSpacing(layout, 0);

    auto* appBar = new AuthAppBar(QString(), true, this);
    appBar->setBackgroundColor(AppColors::lightGreybackgound());
    layout->addWidget(appBar);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    ui::setMargins(column, 30, 30, 30, 30);
    ui::setSpacing(column, 0);

    auto* title = new CustomText(QStringLiteral("التحقق من رقم الجوال"), TextStyleEnum::normal, content);
    title->setFontSize(20);
    title->setFontWeight(600);
    column->addWidget(title);
    ui::addSpace(column, 10);
    auto* hint = new CustomText(Localization::tr(QStringLiteral("ادخل رمز التحقيق المرسل علي الجوال")),
                                TextStyleEnum::normal, content);
    hint->setFontSize(16);
    column->addWidget(hint);
    ui::addSpace(column, 40);

    m_pin = new PinInput(6, content);
    connect(m_pin, &PinInput::completed, this, [this](const QString& code) {
        auto& cubit = AuthCubit::get(this);
        cubit.registerRequest.code = code;
        cubit.regiser(this);
    });
    column->addWidget(m_pin, 0, Qt::AlignHCenter);
    ui::addSpace(column, 30);

    auto* resend = new TextLinkButton(QStringLiteral("لم تستقبل الرمز ؟ اعادة ارسال"), content);
    resend->setObjectName(QStringLiteral("resendButton"));
    resend->setTextColor(AppColors::greyText());
    resend->setTextFont(14, 500);
    connect(resend, &QAbstractButton::clicked, this, [this] { AuthCubit::get(this).sendOtp(this); });
    column->addWidget(resend, 0, Qt::AlignHCenter);
    ui::addSpace(column, 40);

    auto* verify = new DefaultButton(
        QStringLiteral("تحقق"), [this] { AuthCubit::get(this).regiser(this); }, content);
    verify->setObjectName(QStringLiteral("verifyButton"));
    verify->setLabelColor(Qt::white);
    column->addWidget(verify);
    column->addStretch(1);

    layout->addWidget(wrapInScroll(content, this), 1);
}

void OtpScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The code is typed at once, without a click into the boxes first.
    m_pin->setFocus(Qt::OtherFocusReason);
}
