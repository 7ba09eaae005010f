#pragma once

#include "domain/models/exam/exam_model.h"
#include "domain/models/exam/sheet_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The exam endpoints.
class ExamRepo
{
public:
    // GET "exam/<id>", without the loading overlay. Nothing when the call failed or the reply has
    // another shape; the user has then seen the failure snack.
    static QCoro::Task<std::optional<ExamModel>> getExam(QString examId);

    // The body of a submission: "answers" holding each choice's two-key form, in order; a null
    // stays in the body as its name alone.
    static ordered_json sheetBody(const std::vector<Answers>& answers);
    // POST "exam/<id>" with the chosen answers as a URL-encoded form, under the loading overlay.
    // The result sheet, or nothing when the call failed or the reply has another shape.
    static QCoro::Task<std::optional<SheetModel>> getSheet(std::vector<Answers> answers, QString examId);
};
