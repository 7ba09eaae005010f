#pragma once

#include <QWidget>

class AssignmentsAppBar;
class DefaultButton;

// The introduction page of an exam ("/assignments"): fixed texts about the exam, "ابدأ الامتحان",
// which opens the exam the page was opened for, and "تخطي الامتحان", which leaves the page.
class AssignmentsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AssignmentsScreen(QString examId, QWidget* parent = nullptr);

    AssignmentsAppBar* appBar() const { return m_bar; }
    DefaultButton* startButton() const { return m_start; }
    DefaultButton* skipButton() const { return m_skip; }

private:
    QString m_examId;
    AssignmentsAppBar* m_bar = nullptr;
    DefaultButton* m_start = nullptr;
    DefaultButton* m_skip = nullptr;
};
