#pragma once

#include "core/utils/validation.h"
#include "presentation/componants/default_text_field.h"

#include <QObject>
#include <QPointer>

class AuthLoginField;
class QVBoxLayout;
class TextLinkButton;

// The sign-in form shared by the tab page and the separate page: the e-mail and password fields
// and the submit that validates them and hands them to the auth holder.
class LoginForm : public QObject
{
    Q_OBJECT
public:
    explicit LoginForm(QWidget* page);

    AuthLoginField* email() const { return m_email; }
    AuthLoginField* password() const { return m_password; }
    // Puts the two fields into `column` of the page's `content`, then the link at the end of a row
    // under them that opens the password recovery; the pages style the link their own way.
    TextLinkButton* addTo(QVBoxLayout* column, QWidget* content, const QString& forgotLabel);
    // Validates; when valid, signs in with the typed e-mail and password.
    void submit();

private:
    QPointer<QWidget> m_page;
    Validation m_validation;
    FormValidator m_form;
    AuthLoginField* m_email;
    AuthLoginField* m_password;
};
