#pragma once

#include "core/utils/validation.h"
#include "presentation/componants/default_text_field.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class AcceptTerms;
class AuthLoginField;

// The sign-up form shared by the tab page and the separate page (which labels the confirmation
// differently, shows an e-mail icon and adds the referral field). Its submit validates, checks the
// terms, hands the data to the auth holder and, when the e-mail and phone are free, asks for the
// one-time code.
class RegisterForm : public QObject
{
    Q_OBJECT
public:
    enum class Kind { tab, separate };

    RegisterForm(Kind kind, QWidget* page);

    AuthLoginField* name() const { return m_name; }
    AuthLoginField* email() const { return m_email; }
    AuthLoginField* phone() const { return m_phone; }
    AuthLoginField* password() const { return m_password; }
    AuthLoginField* confirmation() const { return m_confirmation; }
    // Only on the separate page; nullptr on the tab.
    AuthLoginField* referral() const { return m_referral; }
    // The referral field in its outlined box (separate page only).
    QWidget* referralBox() const { return m_referralBox; }
    AcceptTerms* acceptTerms() const { return m_acceptTerms; }
    bool accepted() const { return m_accepted; }

    void submit();

private:
    static QCoro::Task<void> checkAndSendOtp(QPointer<QWidget> page, QPointer<RegisterForm> form);

    Kind m_kind;
    QPointer<QWidget> m_page;
    Validation m_validation;
    FormValidator m_form;
    AuthLoginField* m_name;
    AuthLoginField* m_email;
    AuthLoginField* m_phone;
    AuthLoginField* m_password;
    AuthLoginField* m_confirmation;
    AuthLoginField* m_referral = nullptr;
    QWidget* m_referralBox = nullptr;
    AcceptTerms* m_acceptTerms;
    bool m_accepted = false;
    bool m_busy = false;
};
