/*
 * Builds the sign-up fields for a page, checks them and starts registration through the page's
 * AuthCubit. The constructor creates the widgets and registers their inner fields with the form
 * validator; a page then places them in its own layout. E-mail, phone and referral text reach the
 * cubit's registerRequest as they change, while name and passwords are handed over on submit.
 * Submit tests the fields, the terms flag and the busy flag in that order, then starts a coroutine
 * that requests the code once the data proves valid.
 */
#include "presentation/screens/auth/register_form.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/over_lays.h"
#include "presentation/screens/auth/accept_terms.h"
#include "presentation/screens/auth/auth_login_field.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/scroll_page.h"

#include <QBoxLayout>
#include <QPainter>

namespace {
// The referral field's box: no fill, a faint grey outline of 1.5 and corners of radius 12.
class ReferralBox : public QWidget
{
public:
    explicit ReferralBox(QWidget* parent) : QWidget(parent) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = AppColors::greyShade(500);
        c.setAlphaF(0.3f);
        const double w = qMax(1.0, ui::dpf(1.5));
        p.setPen(QPen(c, w));
        p.setBrush(Qt::NoBrush);
        const double m = ui::dpf(30);
        // A pen straddles its path, so top and bottom move in by half its width to keep the line
        // from being cut off: a width of 1.5 gives 0.75. The sides move in by 30 before scaling.
        p.drawRoundedRect(QRectF(rect()).adjusted(m, w / 2, -m, -w / 2), ui::dpf(12), ui::dpf(12));
    }
};
} // namespace

RegisterForm::RegisterForm(Kind kind, QWidget* page) : QObject(page), m_kind(kind), m_page(page)
{
    // The validators below keep this pointer to a member, so they may run only while the form
    // exists.
    const Validation* v = &m_validation;
    const bool separate = kind == Kind::separate;
    const auto required = [v](const QString& s) { return v->defaultValidation(s); };
    // The change callbacks test this guarded pointer first, so a late call after the page is gone
    // does nothing.
    const QPointer<QWidget> context(page);

    m_name = new AuthLoginField({ .label = QStringLiteral("اسم المستخدم"),
                                  .hint = QStringLiteral("xxxxxx"),
                                  .iconName = QStringLiteral("person"),
                                  .validator = required },
                                page);
    m_name->setObjectName(QStringLiteral("registerName"));

    m_email = new AuthLoginField({ .label = QStringLiteral("البريد الالكتروني "),
                                   .hint = QString::fromUtf16(kSampleEmail),
                                   .iconName = separate ? QStringLiteral("email") : QStringLiteral("person"),
                                   .keyboardType = KeyboardType::emailAddress,
                                   .onChange =
                                       [context](const QString& t) {
                                           if (context)
                                               AuthCubit::get(context).registerRequest.email = t;
                                       },
                                   .validator = [v](const QString& s) { return v->emailValidation(s); } },
                                 page);
    m_email->setObjectName(QStringLiteral("registerEmail"));

    m_phone = new AuthLoginField({ .label = QStringLiteral("رقم الجوال"),
                                   .hint = QStringLiteral("5XXXXXXXXX"),
                                   .iconName = QStringLiteral("phone"),
                                   .keyboardType = KeyboardType::phone,
                                   .onChange =
                                       [context](const QString& t) {
                                           if (context)
                                               AuthCubit::get(context).registerRequest.phone = t;
                                       },
                                   .validator = [v](const QString& s) { return v->phoneValidation(s); } },
                                 page);
    m_phone->setObjectName(QStringLiteral("registerPhone"));

    m_password = new AuthLoginField({ .label = QStringLiteral("كلمة المرور"),
                                      .hint = QStringLiteral("********"),
                                      .iconName = QStringLiteral("lock"),
                                      .keyboardType = KeyboardType::visiblePassword,
                                      .validator = required },
                                    page);
    m_password->setObjectName(QStringLiteral("registerPassword"));

    // The validator copies this pointer, so the password field has to be created before the
    // confirmation field.
    AuthLoginField* password = m_password;
    m_confirmation = new AuthLoginField(
        { .label = separate ? QStringLiteral("تأكيد كلمة المرور") : QStringLiteral("كلمة المرور"),
          .hint = QStringLiteral("********"),
          .iconName = QStringLiteral("lock"),
          .keyboardType = KeyboardType::visiblePassword,
          // Compared with the password field's text as it stands when the form is validated.
          .validator
          = [v, password](const QString& s) { return v->confirmPasswordValidation(s, password->text()); } },
        page);
    m_confirmation->setObjectName(QStringLiteral("registerConfirm"));

    if (separate) {
        m_referralBox = new ReferralBox(page);
        m_referralBox->setObjectName(QStringLiteral("referralBox"));
        auto* boxLayout = new QVBoxLayout(m_referralBox);
        ui::setMargins(boxLayout, 0, 10, 0, 10);
        // No validator is given, as the label calls the code optional. The box draws its outline
        // 30 in from each side, and the larger side padding of 42 keeps the field within it.
        m_referral = new AuthLoginField({ .label = QStringLiteral("كود الإحالة (اختياري)"),
                                          .hint = QStringLiteral("ABC123"),
                                          .iconName = QStringLiteral("card_giftcard"),
                                          .iconColor = AppColors::greyShade(500),
                                          .onChange =
                                              [context](const QString& t) {
                                                  if (context)
                                                      AuthCubit::get(context).registerRequest.referral = t;
                                              },
                                          .padding = QMargins(42, 0, 42, 0) },
                                        m_referralBox);
        m_referral->setObjectName(QStringLiteral("registerReferral"));
        boxLayout->addWidget(m_referral);
    }

    // m_accepted starts false and changes only here, so submit refuses until this callback has
    // reported true.
    m_acceptTerms = new AcceptTerms([this](bool value) { m_accepted = value; }, page);

    std::vector<DefaultTextField*> fields { m_name->field(), m_email->field(), m_phone->field(),
                                            m_password->field(), m_confirmation->field() };
    // On the tab page m_referral stays null and the validator gets five fields instead of six.
    if (m_referral)
        fields.push_back(m_referral->field());
    m_form.setFields(fields);
}

void RegisterForm::submit()
{
    if (!m_form.validate())
        return;
    // Tested after the fields, so the message about the terms appears only once they have passed.
    if (!m_accepted) {
        OverLays::snack(SnakState::failed, QStringLiteral("يجب أن توافق على الشروط و الأحكام"));
        return;
    }
    // Another press while a request is running is dropped, and a destroyed page has no cubit to
    // ask.
    if (m_busy || !m_page)
        return;
    // nullopt means the page has no referral field, whereas an empty field on the separate page
    // gives an empty string.
    AuthCubit::get(m_page).setRegisterData(
        m_name->text(), m_password->text(), m_confirmation->text(), m_email->text(), m_phone->text(),
        m_referral ? std::optional<QString>(m_referral->text()) : std::nullopt);
    // Set before the call, because the coroutine runs at once up to its first suspension and may
    // clear the flag before returning; set afterwards, it could stay true and block later submits.
    m_busy = true;
    checkAndSendOtp(m_page, this);
}

// Static with guarded pointers as parameters: these are copied into the coroutine and can still be
// tested after the form or page is destroyed, which a plain this could not.
QCoro::Task<void> RegisterForm::checkAndSendOtp(QPointer<QWidget> page, QPointer<RegisterForm> form)
{
    QPointer<AuthCubit> cubit = &AuthCubit::get(page);
    const bool valid = co_await cubit->validateRegistrationData();
    // The page, or the holder it was given, may have gone while the server answered.
    if (valid && page && cubit)
        co_await cubit->sendOtp();
    // Cleared after a refused check as well, so the user can correct the data and submit again.
    if (form)
        form->m_busy = false;
}
