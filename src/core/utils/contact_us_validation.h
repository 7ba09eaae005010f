#pragma once

#include <QString>

#include <optional>

// The checks of the contact form. Each yields the message to show under the field, or nothing when
// the value passes; the first failing rule wins. Lengths are counted in UTF-16 code units, as the
// text field counts characters, and the values are checked exactly as typed.
class ContactUsValidation
{
public:
    static std::optional<QString> validateName(const QString& value);
    static std::optional<QString> validateEmail(const QString& value);
    static std::optional<QString> validatePhone(const QString& value);
    static std::optional<QString> validateTitle(const QString& value);
    static std::optional<QString> validateMessage(const QString& value);
};
