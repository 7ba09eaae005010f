#pragma once

#include <QString>

#include <optional>

// The rule of the question to a course's instructor: the message to show under the field, or
// nothing when the question can be sent. The text is checked exactly as typed: blanks count, and
// the length is counted in UTF-16 code units, as the text field counts characters.
class AskQuestionValidation
{
public:
    static constexpr qsizetype maxLength = 2000;

    static std::optional<QString> validateQuestion(const QString& value);
};
