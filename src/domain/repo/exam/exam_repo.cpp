/*
 * Loads an exam and submits its answers to the same path, told apart by GET and POST;
 * reply::record converts both replies.
 */
#include "domain/repo/exam/exam_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/api/form_encoding.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<ExamModel>> ExamRepo::getExam(QString examId)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::getExam(examId));
    co_return reply::record<ExamModel>(r, "exam body");
}

ordered_json ExamRepo::sheetBody(const std::vector<Answers>& answers)
{
    ordered_json list = ordered_json::array();
    // With no answers the body still carries "answers", as an empty array.
    for (const Answers& a : answers)
        list.push_back(a.toJson());
    ordered_json body = ordered_json::object();
    body["answers"] = std::move(list);
    return form::keepNulls(std::move(body));
}

QCoro::Task<std::optional<SheetModel>> ExamRepo::getSheet(std::vector<Answers> answers, QString examId)
{
    // Built from the coroutine's own copy of the answers, so the caller's vector may go away while
    // the request runs.
    ordered_json body = sheetBody(answers);
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::getExam(examId), std::move(body), { .loading = true });
    co_return reply::record<SheetModel>(r, "sheet body");
}
