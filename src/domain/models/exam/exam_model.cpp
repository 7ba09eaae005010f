/*
 * Reads an exam reply level by level, from the body to the exam, its questions and their choices,
 * and writes each level back through field tables. The two directions do not mirror each other: a
 * choice is written under other keys than it is read from, and the exam's type and counts are not
 * written at all. What toJson() gives is therefore meant for a submission, not for reading back
 * with fromJson().
 */
#include "domain/models/exam/exam_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kAnswerRead = json::fields<Answers>(
    json::field("id", &Answers::id), json::field("answer", &Answers::answer),
    json::field("question_id", &Answers::questionId), json::field("is_selected", &Answers::isSelected),
    json::field("is_correct", &Answers::isCorrect));
// What a submission sends of a choice: its id as "answer", its question's id as "question".
constexpr auto kAnswerWrite = json::fields<Answers>(json::field("answer", &Answers::id),
                                                    json::field("question", &Answers::questionId));

constexpr auto kQuestionFields = json::fields<Questions>(
    json::field("id", &Questions::id), json::field("question", &Questions::question),
    json::field("answers", &Questions::answers, json::Write::whenPresent));

constexpr auto kExamDataFields = json::fields<ExamDataModel>(
    json::field("id", &ExamDataModel::id), json::field("title", &ExamDataModel::title),
    json::field("description", &ExamDataModel::description),
    json::field("type", &ExamDataModel::type, json::Write::never),
    json::field("total_questions", &ExamDataModel::totalQuestions, json::Write::never),
    json::field("answered_questions", &ExamDataModel::answeredQuestions, json::Write::never),
    json::field("questions", &ExamDataModel::questions, json::Write::whenPresent));

constexpr auto kExamFields
    = json::fields<ExamModel>(json::field("data", &ExamModel::data, json::Write::whenPresent));
} // namespace

Answers Answers::fromJson(const ordered_json& o)
{
    // A value that is not an object is refused with JsonTypeError before any key is read.
    return kAnswerRead.read(json::object(o, "answer"));
}

ordered_json Answers::toJson() const
{
    // A choice with id 7 of question 3 goes out as "answer": 7 and "question": 3; its wording and
    // its two flags are dropped.
    return kAnswerWrite.write(*this);
}

Questions Questions::fromJson(const ordered_json& o)
{
    return kQuestionFields.read(json::object(o, "question"));
}

ordered_json Questions::toJson() const
{
    return kQuestionFields.write(*this);
}

ExamDataModel ExamDataModel::fromJson(const ordered_json& o)
{
    return kExamDataFields.read(json::object(o, "exam"));
}

ordered_json ExamDataModel::toJson() const
{
    return kExamDataFields.write(*this);
}

ExamModel ExamModel::fromJson(const ordered_json& o)
{
    // "exam body" only labels the value; the key that leads to the exam is "data" in the table.
    return kExamFields.read(json::object(o, "exam body"));
}

ordered_json ExamModel::toJson() const
{
    return kExamFields.write(*this);
}

QString scoreText(std::optional<std::int64_t> right, std::optional<std::int64_t> total)
{
    // Each side falls back on its own, so 3 right answers with an unknown total read "3/0".
    return QString::number(right.value_or(0)) + u'/' + QString::number(total.value_or(0));
}
