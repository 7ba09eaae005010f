/*
 * Reads the result sheet returned for a submitted exam, from the body to the sheet and its
 * questions, and writes it back under the same keys. Each level has one table for both directions
 * and refuses a value that is not an object. scoreText() works on the sheet once read and also
 * accepts a model without one.
 */
#include "domain/models/exam/sheet_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kQuestionFields
    = json::fields<QuestionsSheet>(json::field("question", &QuestionsSheet::question),
                                   json::field("is_correct", &QuestionsSheet::isCorrect));

constexpr auto kDataFields = json::fields<SheetData>(
    json::field("exam_title", &SheetData::examTitle),
    json::field("correct_answers", &SheetData::correctAnswers), json::field("total", &SheetData::total),
    json::field("questions", &SheetData::questions, json::Write::whenPresent));

constexpr auto kSheetFields
    = json::fields<SheetModel>(json::field("data", &SheetModel::data, json::Write::whenPresent));
} // namespace

QuestionsSheet QuestionsSheet::fromJson(const ordered_json& o)
{
    return kQuestionFields.read(json::object(o, "sheet question"));
}

ordered_json QuestionsSheet::toJson() const
{
    return kQuestionFields.write(*this);
}

SheetData SheetData::fromJson(const ordered_json& o)
{
    return kDataFields.read(json::object(o, "sheet"));
}

ordered_json SheetData::toJson() const
{
    return kDataFields.write(*this);
}

SheetModel SheetModel::fromJson(const ordered_json& o)
{
    return kSheetFields.read(json::object(o, "sheet body"));
}

ordered_json SheetModel::toJson() const
{
    return kSheetFields.write(*this);
}

QString SheetModel::scoreText() const
{
    // Two things can be missing, the sheet and the count inside it, and both end as 0: 7 correct
    // with no total gives "7/0", no sheet at all "0/0".
    const std::int64_t correct = data ? data->correctAnswers.value_or(0) : 0;
    const std::int64_t total = data ? data->total.value_or(0) : 0;
    return QString::number(correct) + u'/' + QString::number(total);
}
