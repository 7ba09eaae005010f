/*
 * Checks a question's text, emptiness first and then length; exactly 2000 code units still pass.
 */
#include "core/utils/ask_question_validation.h"

std::optional<QString> AskQuestionValidation::validateQuestion(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("الرجاء إدخال السؤال");
    if (value.size() > maxLength)
        return QStringLiteral("يجب ألا يتجاوز السؤال 2000 حرف");
    return std::nullopt;
}
