#pragma once

#include "domain/models/exam/sheet_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AssignmentsAppBar;
class CustomText;
class DefaultButton;
class ExamCubit;
class LoadingAndError;
class QuestionWidget;
class QVBoxLayout;

// The page behind "/questions", built with an exam's id. Once shown it loads the exam into the
// application's exam holder and shows its questions with the "ارسال" button; an exam already taken
// (of type "result"), or one just scored once its dialog is closed, shows the score and the
// answers coloured by correctness instead, and cannot be sent again.
//
// Keyboard: Tab and Down/Up walk the choices, Enter or Space picks the focused one, Ctrl+Enter
// sends from anywhere on the page.
class QuestionsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionsScreen(QString examId, QWidget* parent = nullptr);

    const QString& examId() const { return m_examId; }
    bool isResult() const { return m_result; }
    // True while the answers are on their way.
    bool isSending() const { return m_sending; }
    AssignmentsAppBar* appBar() const { return m_bar; }
    LoadingAndError* area() const { return m_area; }
    QList<QuestionWidget*> questionWidgets() const;
    // The "ارسال" button; null while the result shows.
    DefaultButton* sendButton() const;
    // The validation messages as shown, " * " before each.
    QStringList shownErrors() const;

    // What "ارسال" does: checks that every question is answered, sends the choices, and after the
    // score's dialog is closed shows the result.
    QCoro::Task<void> send();

private:
    static QCoro::Task<void> load(QPointer<QuestionsScreen> self, QPointer<ExamCubit> cubit, QString id);
    void onState();
    void buildBody();
    void showErrors();

    QString m_examId;
    ExamCubit& m_cubit;
    AssignmentsAppBar* m_bar = nullptr;
    LoadingAndError* m_area = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_errors = nullptr;
    QPointer<DefaultButton> m_send;
    bool m_result = false;
    bool m_started = false;
    bool m_sending = false;
    // The sheet of this page's own submission, for the page of its details.
    std::optional<SheetModel> m_sheet;
};
