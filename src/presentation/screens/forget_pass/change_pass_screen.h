#pragma once

#include "presentation/componants/default_text_field.h"

#include <QWidget>

class AuthLoginField;

// "/resetPassword": the code from the e-mail, the new password and its confirmation; a successful
// reset leads to the sign-in page.
//
// The form's state is one object for the whole process, shared by every instance of the page: the
// page built last owns it, and validation always runs on that page's fields.
class ChangePassScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePassScreen(QWidget* parent = nullptr);
    ~ChangePassScreen() override;

    static FormValidator& formKey();

    AuthLoginField* code() const { return m_code; }
    AuthLoginField* password() const { return m_password; }
    AuthLoginField* confirmation() const { return m_confirmation; }

private:
    void submit();

    AuthLoginField* m_code;
    AuthLoginField* m_password;
    AuthLoginField* m_confirmation;
};
