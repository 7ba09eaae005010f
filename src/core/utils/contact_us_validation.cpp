/*
 * Checks the fields of a contact form, each with its own messages. Name, title and message share
 * one length rule, while email and phone are matched against a pattern that must cover the whole
 * text. Emptiness is tested first, so an empty field gets its "required" message rather than a
 * complaint about its form.
 */
#include "core/utils/contact_us_validation.h"

#include <QRegularExpression>

namespace {
// The pattern must cover the whole text: "$" alone would also accept a text that ends with a line
// break after a matching value.
bool wholeMatch(const QRegularExpression& re, const QString& value)
{
    const QRegularExpressionMatch m = re.match(value);
    return m.hasMatch() && m.capturedStart(0) == 0 && m.capturedLength(0) == value.size();
}

// Both limits are inclusive: with a maxLength of 120, texts of 3 to 120 code units pass, 2 is too
// short and 121 too long. The numbers also appear in the messages the callers pass, so a changed
// limit has to be carried over there.
std::optional<QString> lengthRule(const QString& value, const QString& required, const QString& tooShort,
                                  qsizetype maxLength, const QString& tooLong)
{
    if (value.isEmpty())
        return required;
    if (value.size() < 3)
        return tooShort;
    if (value.size() > maxLength)
        return tooLong;
    return std::nullopt;
}
} // namespace

std::optional<QString> ContactUsValidation::validateName(const QString& value)
{
    return lengthRule(value, QStringLiteral("الاسم مطلوب"),
                      QStringLiteral("الاسم يجب أن يكون 3 أحرف على الأقل"), 120,
                      QStringLiteral("الاسم يجب أن يكون أقل من 120 حرف"));
}

std::optional<QString> ContactUsValidation::validateEmail(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (value.isEmpty())
        return QStringLiteral("البريد الإلكتروني مطلوب");
    // Tested before the pattern, so an overlong malformed address gets the length message.
    if (value.size() > 120)
        return QStringLiteral("البريد الإلكتروني يجب أن يكون أقل من 120 حرف");
    if (!wholeMatch(pattern, value))
        return QStringLiteral("يرجى إدخال بريد إلكتروني صحيح");
    return std::nullopt;
}

std::optional<QString> ContactUsValidation::validatePhone(const QString& value)
{
    // Takes 5 or 05 and then eight ASCII digits, so 512345678 and 0512345678 pass; this fixes the
    // length without a separate check.
    static const QRegularExpression pattern(QStringLiteral("^(5|05)([0-9]{8})$"));
    if (value.isEmpty())
        return QStringLiteral("رقم الجوال مطلوب");
    if (!wholeMatch(pattern, value))
        return QStringLiteral("يرجى إدخال رقم جوال صحيح (يبدأ بـ 5 أو 05 ويتكون من 10 أرقام)");
    return std::nullopt;
}

std::optional<QString> ContactUsValidation::validateTitle(const QString& value)
{
    return lengthRule(value, QStringLiteral("العنوان مطلوب"),
                      QStringLiteral("العنوان يجب أن يكون 3 أحرف على الأقل"), 120,
                      QStringLiteral("العنوان يجب أن يكون أقل من 120 حرف"));
}

std::optional<QString> ContactUsValidation::validateMessage(const QString& value)
{
    return lengthRule(value, QStringLiteral("الموضوع مطلوب"),
                      QStringLiteral("الموضوع يجب أن يكون 3 أحرف على الأقل"), 500,
                      QStringLiteral("الموضوع يجب أن يكون أقل من 500 حرف"));
}
