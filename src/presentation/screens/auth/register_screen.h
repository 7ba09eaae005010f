#pragma once

#include <QWidget>

class RegisterForm;

// The sign-up tab of the combined page: a scrolling list of the sign-up fields, the terms and the
// create-account button.
class RegisterScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget* parent = nullptr);
    RegisterForm* form() const { return m_form; }

private:
    RegisterForm* m_form;
};
