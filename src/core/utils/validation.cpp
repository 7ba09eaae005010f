/*
 * Checks form fields, returning the message to show or nullopt when the value passes. The
 * constructor compiles both patterns once and the const checks reuse them. Within a check the
 * emptiness test comes first, so the first rule that fails decides the message.
 */
#include "core/utils/validation.h"

namespace {
// \s follows Unicode (as the address rules of the sign-up forms were written for), not only ASCII.
constexpr auto kOptions = QRegularExpression::UseUnicodePropertiesOption;
} // namespace

Validation::Validation(const QString& emailPattern)
    : m_email(emailPattern, kOptions), m_phone(phonePattern(), kOptions)
{ }

QString Validation::defaultEmailPattern()
{
    // The pattern exactly as the forms use it; the raw-string delimiter keeps every backslash.
    return QStringLiteral(
        R"re(^(([^<>()[\]\\.,;:\s@\"]+(\.[^<>()[\]\\.,;:\s@\"]+)*)|(\".+\"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))$)re");
}

QString Validation::phonePattern()
{
    // Nine digits starting with 5 or ten starting with 05: 512345678 and 0512345678 pass,
    // 612345678 does not.
    return QStringLiteral("^(5|05)([0-9]{8})$");
}

std::optional<QString> Validation::defaultValidation(const QString& value) const
{
    // A value made only of blanks passes, since nothing is trimmed here.
    if (value.isEmpty())
        return QStringLiteral("هذا الحقل مطلوب");
    return std::nullopt;
}

std::optional<QString> Validation::emailValidation(const QString& value) const
{
    // Only this copy is trimmed; the caller's value keeps its outer blanks.
    const QString v = value.trimmed();
    if (v.isEmpty())
        return QStringLiteral("رجاء إدخال البريد الألكتروني");
    if (!m_email.match(v).hasMatch())
        return QStringLiteral("إدخال البريد بشكل صحيح");
    return std::nullopt;
}

std::optional<QString> Validation::phoneValidation(const QString& value) const
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return QStringLiteral("رجاء إدخال رقم الجوال");
    if (!m_phone.match(v).hasMatch())
        return QStringLiteral("أدخل رقم الجوال بشكل صحيح");
    return std::nullopt;
}

std::optional<QString> Validation::confirmPasswordValidation(const QString& value,
                                                             const QString& password) const
{
    if (value.isEmpty())
        return QStringLiteral("برجاء أدخال كلمة المرور");
    // Length is tested before equality, so a 7-character value that also differs from the password
    // gets the weak-password message.
    if (value.size() < 8)
        return QStringLiteral("كلمة المرور ضعيفه");
    if (value != password)
        return QStringLiteral("كلمة المرور غير متطابقة");
    return std::nullopt;
}
