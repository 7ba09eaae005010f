/*
 * Builds the code page of the sign-up and connects it to AuthCubit. A completed PinInput stores
 * its code in the cubit's registerRequest and then starts the registration, while the resend link
 * asks the cubit for another code. The page keeps only the pin input, which it focuses when shown.
 */
#include "presentation/screens/auth/otp_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/auth/auth_app_bar.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/pin_input.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/shared/account_page_frame.h"

#include <QBoxLayout>

OtpScreen::OtpScreen(QWidget* parent) : QWidget(parent)
{
    // The frame is a local helper that is gone when the constructor ends, so the callbacks below
    // capture only `this` and never the frame.
    AccountPageFrame frame(this, QStringLiteral("otpScreen"), QMargins(30, 30, 30, 30));
    frame.appBar()->setBackgroundColor(AppColors::lightGreybackgound());
    frame.addTitle(QStringLiteral("التحقق من رقم الجوال"), 20, 600);
    QWidget* content = frame.content();
    QVBoxLayout* column = frame.column();

    auto* hint = new CustomText(Localization::tr(QStringLiteral("ادخل رمز التحقيق المرسل علي الجوال")),
                                TextStyleEnum::normal, content);
    hint->setFontSize(16);
    column->addWidget(hint);
    ui::addSpace(column, 40);

    m_pin = new PinInput(6, content);
    // The code is stored first because regiser() takes no argument. This runs each time the last
    // box gets filled: deleting the sixth digit and typing another one submits again.
    connect(m_pin, &PinInput::completed, this, [this](const QString& code) {
        auto& cubit = AuthCubit::get(this);
        cubit.registerRequest.code = code;
        cubit.regiser();
    });
    column->addWidget(m_pin, 0, Qt::AlignHCenter);
    ui::addSpace(column, 30);

    auto* resend = new TextLinkButton(QStringLiteral("لم تستقبل الرمز ؟ اعادة ارسال"), content);
    resend->setObjectName(QStringLiteral("resendButton"));
    accessibility::setRole(resend, QAccessible::Button);
    resend->setTextColor(AppColors::greyText());
    resend->setTextFont(14, 500);
    // The cubit is looked up on each click, so nothing of it is held by the page.
    connect(resend, &QAbstractButton::clicked, this, [this] { AuthCubit::get(this).sendOtp(); });
    column->addWidget(resend, 0, Qt::AlignHCenter);
    ui::addSpace(column, 40);

    frame.finish(QStringLiteral("تحقق"), QStringLiteral("verifyButton"),
                 [this] { AuthCubit::get(this).regiser(); });
}

void OtpScreen::showEvent(QShowEvent* event)
{
    // Runs on every show and not just the first, so coming back to a hidden page puts the focus in
    // the boxes again.
    QWidget::showEvent(event);
    // The code is typed at once, without a click into the boxes first.
    m_pin->setFocus(Qt::OtherFocusReason);
}
