/*
 * Loads an exam, records which answer is chosen for each question, checks for gaps and sends the
 * choices for scoring. getExam clears the old choices, waits for the repository and hands the
 * result to takeExam, which fills SelectedAnswers from the server's marks first and the locally
 * kept choices second. selectAnswer then files a pick and rewrites the kept choices through
 * keepChoices. getSheet sends what is filed and, once scored, writes the score into `exam` before
 * signalling. Both coroutines test a guard after their wait, before touching members again.
 */
#include "presentation/screens/questions/cubit/exam_cubit.h"

#include "data/sources/local/exam_drafts.h"
#include "domain/repo/exam/exam_repo.h"

#include <QLoggingCategory>

namespace {
// The user's choices stay out of the default log (QT_LOGGING_RULES turns it on).
Q_LOGGING_CATEGORY(lcExam, "academy.exam", QtInfoMsg)

const Answers* answerWithId(const Questions& question, std::int64_t answerId)
{
    if (!question.answers)
        return nullptr;
    for (const Answers& a : *question.answers)
        if (a.id == answerId)
            return &a;
    return nullptr;
}
} // namespace

// A linear scan. The pointer leads into `m_entries`, so a later file() or clear() can invalidate
// it: use it at once or copy the answer.
const Answers* SelectedAnswers::find(std::int64_t questionId) const
{
    for (const auto& [key, answer] : m_entries)
        if (key == questionId)
            return &answer;
    return nullptr;
}

void SelectedAnswers::file(std::int64_t questionId, Answers answer)
{
    // Overwriting in place is what keeps the order: filing 7, 9 and then 7 again leaves the keys
    // 7, 9, with the new answer under 7.
    for (auto& [key, filed] : m_entries)
        if (key == questionId) {
            filed = std::move(answer);
            return;
        }
    m_entries.emplace_back(questionId, std::move(answer));
}

std::vector<std::int64_t> SelectedAnswers::keys() const
{
    std::vector<std::int64_t> out;
    out.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        out.push_back(entry.first);
    return out;
}

std::vector<Answers> SelectedAnswers::values() const
{
    std::vector<Answers> out;
    out.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        out.push_back(entry.second);
    return out;
}

ExamCubit::ExamCubit(QObject* parent) : Cubit(std::make_shared<ExamInitial>(), parent) { }

QString ExamCubit::unansweredMessage(int number)
{
    return QStringLiteral("الرجاء الإجابة على السؤال رقم ") + QString::number(number);
}

QCoro::Task<void> ExamCubit::getExam(QString examId)
{
    const HolderGuard alive = guard();
    // Cleared before the loading state goes out, so a listener reacting to it finds no choices of
    // the previous exam. `exam` itself is left alone until a load succeeds.
    selectedAnswers.clear();
    errors.clear();
    m_examId = examId;
    emit(std::make_shared<ExamLoading>());
    std::optional<ExamModel> loaded = co_await ExamRepo::getExam(examId);
    if (!alive)
        co_return;
    if (m_examId != examId)
        co_return; // another exam was asked for meanwhile; its load publishes
    if (!loaded) {
        emit(std::make_shared<ExamError>());
        co_return;
    }
    takeExam(std::move(examId), std::move(*loaded));
}

void ExamCubit::takeExam(QString examId, ExamModel loaded)
{
    selectedAnswers.clear();
    errors.clear();
    m_examId = examId;
    exam = std::move(loaded);
    // A named empty list lets both branches be lvalues, so `questions` refers to the exam's own
    // list instead of a copy.
    const std::vector<Questions> noQuestions;
    const std::vector<Questions>& questions
        = exam.data && exam.data->questions ? *exam.data->questions : noQuestions;
    for (const Questions& q : questions) {
        if (!q.id)
            continue; // cannot be matched by the server: never filed
        // An empty answer is filed as a placeholder, so validateQuestions does not demand a choice
        // that cannot be made.
        if (!q.answers) {
            selectedAnswers.file(*q.id, Answers {});
            continue;
        }
        for (const Answers& a : *q.answers)
            if (a.isSelected == true) {
                // file() overwrites, so without the break the last marked answer would win instead
                // of the first.
                selectedAnswers.file(*q.id, a);
                break;
            }
    }
    if (exam.data && exam.data->isResult()) {
        ExamDrafts::forget(examId);
    } else {
        // Choices kept from an earlier visit, for the questions still unanswered.
        int restored = 0;
        for (const auto& [questionId, answerId] : ExamDrafts::choices(examId)) {
            // What the server marked takes precedence over a locally kept choice.
            if (selectedAnswers.find(questionId))
                continue;
            // A kept choice counts only if the loaded exam still has it: with 31 kept for question
            // 7, and 7 now offering 30 and 32, nothing is filed.
            for (const Questions& q : questions)
                if (q.id == questionId) {
                    if (const Answers* a = answerWithId(q, answerId)) {
                        selectedAnswers.file(questionId, *a);
                        ++restored;
                    }
                    break;
                }
        }
        qCDebug(lcExam) << "exam" << examId << "restored" << restored << "kept choices";
    }
    // Published last, because listeners read `exam` and `selectedAnswers` as soon as they hear of
    // it.
    emit(std::make_shared<ExamSuccess>());
}

bool ExamCubit::selectAnswer(const Questions& question, const Answers& answer)
{
    if (!question.id)
        return false;
    selectedAnswers.file(*question.id, answer);
    qCDebug(lcExam) << "question" << *question.id << "answered with" << answer.id.value_or(-1);
    keepChoices();
    return true;
}

void ExamCubit::keepChoices() const
{
    std::vector<ExamDrafts::Choice> choices;
    const std::vector<Questions> noQuestions;
    const std::vector<Questions>& questions
        = exam.data && exam.data->questions ? *exam.data->questions : noQuestions;
    // Only what the user chose: the server's own selections come back with the exam.
    for (const std::int64_t questionId : selectedAnswers.keys()) {
        // Not null: the id comes from the same entries, and nothing changes them during the loop.
        const Answers* chosen = selectedAnswers.find(questionId);
        // Restoring matches by answer id, so an answer without one, the placeholder included, is
        // not worth keeping.
        if (!chosen->id || chosen->isSelected == true)
            continue;
        for (const Questions& q : questions)
            if (q.id == questionId) {
                choices.emplace_back(questionId, *chosen->id);
                break;
            }
    }
    ExamDrafts::keep(m_examId, choices);
}

bool ExamCubit::validateQuestions()
{
    errors.clear();
    if (exam.data && exam.data->questions) {
        const std::vector<Questions>& questions = *exam.data->questions;
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Questions& q = questions[i];
            // The number is the position in the whole list, counting questions without an id: if
            // the second of three has none and the third is unanswered, the message names 3, as
            // its heading does.
            if (q.id && !selectedAnswers.find(*q.id))
                errors.append(unansweredMessage(static_cast<int>(i) + 1));
        }
    }
    return errors.isEmpty();
}

QCoro::Task<bool> ExamCubit::getSheet(QString examId)
{
    const HolderGuard alive = guard();
    std::optional<SheetModel> sheet = co_await ExamRepo::getSheet(selectedAnswers.values(), examId);
    if (!alive)
        co_return false;
    // Leaves the choices, the kept copy and the state as they were, so the user can send again.
    if (!sheet)
        co_return false;
    ExamDrafts::forget(examId);
    if (exam.data) {
        // A sheet without data gives no correct count and a total of 0, rather than leaving an
        // earlier score in place.
        exam.data->answeredQuestions = sheet->data ? sheet->data->correctAnswers : std::nullopt;
        exam.data->totalQuestions = sheet->data ? sheet->data->total.value_or(0) : 0;
    }
    emit(std::make_shared<ExamSuccess>());
    Q_EMIT sheetReceived(*sheet);
    co_return true;
}
