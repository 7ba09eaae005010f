#pragma once

#include "presentation/componants/default_text_field.h"

#include <QWidget>

class ContactUsWidget;

// The contact form behind "/contactUs": name, e-mail, mobile number, title and message, checked
// field by field and sent to the academy. The fields are empty on every opening.
class ContactUsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ContactUsScreen(QWidget* parent = nullptr);

    ContactUsWidget* nameField() const { return m_name; }
    ContactUsWidget* emailField() const { return m_email; }
    ContactUsWidget* phoneField() const { return m_phone; }
    ContactUsWidget* titleField() const { return m_title; }
    ContactUsWidget* messageField() const { return m_message; }

private:
    void send();

    ContactUsWidget* m_name;
    ContactUsWidget* m_email;
    ContactUsWidget* m_phone;
    ContactUsWidget* m_title;
    ContactUsWidget* m_message;
    FormValidator m_form;
};
