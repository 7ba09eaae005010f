#pragma once

#include <QWidget>

class LoginForm;
class DefaultButton;
class TextLinkButton;

// The sign-in tab of the combined page: e-mail, password, "forgot password" and the sign-in button.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);
    LoginForm* form() const { return m_form; }

private:
    LoginForm* m_form;
};
