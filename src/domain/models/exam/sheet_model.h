#pragma once

#include "domain/models/json_read.h"

#include <optional>
#include <vector>

// One question of a result sheet: its wording and whether the user's answer to it was right.
struct QuestionsSheet
{
    std::optional<QString> question;
    std::optional<bool> isCorrect;

    static QuestionsSheet fromJson(const ordered_json& o);
    ordered_json toJson() const;

    bool operator==(const QuestionsSheet&) const = default;
};

struct SheetData
{
    std::optional<QString> examTitle;
    // The score: how many answers were right, of how many questions.
    std::optional<std::int64_t> correctAnswers;
    std::optional<std::int64_t> total;
    std::optional<std::vector<QuestionsSheet>> questions;

    static SheetData fromJson(const ordered_json& o);
    // "exam_title", "correct_answers", "total" (nulls included), then "questions" when present.
    ordered_json toJson() const;

    bool operator==(const SheetData&) const = default;
};

// The reply of an exam's submission: the sheet under "data".
struct SheetModel
{
    std::optional<SheetData> data;

    static SheetModel fromJson(const ordered_json& o);
    // "data" only when present.
    ordered_json toJson() const;

    // The score as shown, "correct/total", each 0 when absent.
    QString scoreText() const;

    bool operator==(const SheetModel&) const = default;
};
