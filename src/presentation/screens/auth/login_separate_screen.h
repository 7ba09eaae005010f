#pragma once

#include <QWidget>

class LoginForm;

// The stand-alone sign-in page ("/loginSeparate"): a welcome, the sign-in form and a link to the
// stand-alone sign-up page.
class LoginSeparateScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginSeparateScreen(QWidget* parent = nullptr);
    LoginForm* form() const { return m_form; }

private:
    LoginForm* m_form;
};
