#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// The validation rules of the account, password and rating forms. Each rule yields the message to
// show under the field, or nothing when the value is valid.
class Validation
{
public:
    explicit Validation(const QString& emailPattern = Validation::defaultEmailPattern());

    static QString defaultEmailPattern();
    static QString phonePattern();

    std::optional<QString> defaultValidation(const QString& value) const;
    std::optional<QString> emailValidation(const QString& value) const;
    std::optional<QString> phoneValidation(const QString& value) const;
    std::optional<QString> confirmPasswordValidation(const QString& value, const QString& password) const;

private:
    QRegularExpression m_email;
    QRegularExpression m_phone;
};
