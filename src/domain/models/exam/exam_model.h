#pragma once

#include "domain/models/json_read.h"

#include <optional>
#include <vector>

// One choice of a question. Read from its own keys; written back as the two keys an exam's
// submission sends: "answer" (this choice's id) and "question" (its question's id).
struct Answers
{
    std::optional<std::int64_t> id;
    std::optional<QString> answer;
    std::optional<std::int64_t> questionId;
    // The user chose it (an exam already taken, or a choice the server kept).
    std::optional<bool> isSelected;
    std::optional<bool> isCorrect;

    static Answers fromJson(const ordered_json& o);
    ordered_json toJson() const;

    bool operator==(const Answers&) const = default;
};

// One question and its choices, in the order of the reply.
struct Questions
{
    std::optional<std::int64_t> id;
    std::optional<QString> question;
    std::optional<std::vector<Answers>> answers;

    static Questions fromJson(const ordered_json& o);
    // "id", "question" (nulls included), then "answers" when present.
    ordered_json toJson() const;

    bool operator==(const Questions&) const = default;
};

struct ExamDataModel
{
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> description;
    // "result" for an exam the user has already taken.
    std::optional<QString> type;
    std::optional<std::int64_t> totalQuestions;
    // The score's numerator once the exam is taken.
    std::optional<std::int64_t> answeredQuestions;
    std::optional<std::vector<Questions>> questions;

    static ExamDataModel fromJson(const ordered_json& o);
    // "id", "title", "description" (nulls included), then "questions" when present; the type and
    // the counts are read only.
    ordered_json toJson() const;

    bool isResult() const { return type == QStringLiteral("result"); }

    bool operator==(const ExamDataModel&) const = default;
};

// The reply of an exam: the exam under "data".
struct ExamModel
{
    std::optional<ExamDataModel> data;

    static ExamModel fromJson(const ordered_json& o);
    // "data" only when present.
    ordered_json toJson() const;

    bool operator==(const ExamModel&) const = default;
};

// A score as the exam pages write it: right answers "/" questions, each 0 when unknown.
QString scoreText(std::optional<std::int64_t> right, std::optional<std::int64_t> total);
