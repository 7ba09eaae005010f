#pragma once

#include <QWidget>

class PinInput;

// The one-time-code page of the sign-up ("/otpScreen"): six digit boxes; completing them creates
// the account with the code, as does "تحقق"; the resend link asks for another code.
class OtpScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OtpScreen(QWidget* parent = nullptr);
    PinInput* pinInput() const { return m_pin; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PinInput* m_pin;
};
