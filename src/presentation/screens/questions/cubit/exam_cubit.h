#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/exam/exam_model.h"
#include "domain/models/exam/sheet_model.h"
#include "presentation/screens/questions/cubit/exam_states.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The chosen answers of an exam by question id, in the order the questions were first answered.
class SelectedAnswers
{
public:
    // The answer filed under `questionId`, or null.
    const Answers* find(std::int64_t questionId) const;
    // Files `answer` under `questionId`; a question answered again keeps its place.
    void file(std::int64_t questionId, Answers answer);
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    // The question ids, in order.
    std::vector<std::int64_t> keys() const;
    // The answers, in order.
    std::vector<Answers> values() const;

private:
    std::vector<std::pair<std::int64_t, Answers>> m_entries;
};

// The exam screen's holder, for the whole application: loads an exam with the choices the server
// or an earlier visit left, checks that every question is answered, and sends the answers.
class ExamCubit : public Cubit<ExamStates>
{
    Q_OBJECT
public:
    explicit ExamCubit(QObject* parent = nullptr);

    static ExamCubit& get(const QObject* context) { return holders::of<ExamCubit>(context); }

    // The exam as last loaded; empty until then.
    ExamModel exam;
    // The choices of the current exam; emptied by each getExam.
    SelectedAnswers selectedAnswers;
    // The messages of the last validation; emptied by each getExam.
    QStringList errors;

    // The id of the exam last asked for by getExam.
    const QString& examId() const { return m_examId; }

    // Loading, then success with the exam and its choices prefilled: for each question with an id,
    // its first answer the server marks as selected (an empty answer when the question has no
    // answers), then the choices kept from an earlier visit for questions still unanswered. Error,
    // keeping the previous exam, when it could not be loaded. A question without an id is never
    // filed.
    QCoro::Task<void> getExam(QString examId);
    // What getExam does with the exam it loaded: keeps it, prefills the choices, and publishes
    // success.
    void takeExam(QString examId, ExamModel loaded);

    // Files the choice of a question, as the question's view does when the user picks an answer,
    // and keeps it for the exam in the store. A question without an id cannot be answered: false.
    bool selectAnswer(const Questions& question, const Answers& answer);

    // Empties `errors`, then adds "الرجاء الإجابة على السؤال رقم " + its number for every question
    // with an id that has no choice; a question without an id is never asked for. True when every
    // such question is answered.
    bool validateQuestions();

    // Sends the choices in their order (under the loading overlay). On success the exam's score
    // becomes the sheet's (correct answers of total), the kept choices of the exam are forgotten,
    // `sheetReceived` asks for the result dialog, and it yields true. False when the call failed.
    QCoro::Task<bool> getSheet(QString examId);

    static QString unansweredMessage(int number);

Q_SIGNALS:
    // A submission was scored: the window shows `sheet` in the result dialog.
    void sheetReceived(const SheetModel& sheet);

private:
    void keepChoices() const;

    QString m_examId;
};
