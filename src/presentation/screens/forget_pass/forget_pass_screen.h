#pragma once

#include "core/utils/validation.h"
#include "presentation/componants/default_text_field.h"

#include <QWidget>

class AuthLoginField;

// "/forgetPass": asks for the account's e-mail and requests a reset code for it.
class ForgetPassScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ForgetPassScreen(QWidget* parent = nullptr);
    AuthLoginField* email() const { return m_email; }

private:
    void submit();

    Validation m_validation;
    FormValidator m_form;
    AuthLoginField* m_email;
};
