#pragma once

#include <QWidget>

class UserDataWidget;
class UserImageWidget;

// The profile editor behind "/updateUserData": the picture, then name, e-mail and phone, filled once
// from the current user when the page opens; "حفظ" sends the three texts as they stand.
class UpdateUserDataScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateUserDataScreen(QWidget* parent = nullptr);

    UserDataWidget* nameField() const { return m_name; }
    UserDataWidget* emailField() const { return m_email; }
    UserDataWidget* phoneField() const { return m_phone; }
    UserImageWidget* imageWidget() const { return m_image; }

private:
    void save();

    UserImageWidget* m_image;
    UserDataWidget* m_name;
    UserDataWidget* m_email;
    UserDataWidget* m_phone;
};

// The password page behind "/changePassword": old password, new password and its confirmation.
class ChangeUserPasswordScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ChangeUserPasswordScreen(QWidget* parent = nullptr);

    UserDataWidget* oldPasswordField() const { return m_old; }
    UserDataWidget* passwordField() const { return m_password; }
    UserDataWidget* confirmationField() const { return m_confirmation; }

private:
    void save();

    UserDataWidget* m_old;
    UserDataWidget* m_password;
    UserDataWidget* m_confirmation;
};
