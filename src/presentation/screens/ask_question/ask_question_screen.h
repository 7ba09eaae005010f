#pragma once

#include "domain/models/courses/course.h"

#include <QWidget>

class AskQuestionCubit;
class DefaultButton;
class DefaultTextField;

// The page behind "/askQuestion": a question to the instructor of one course, answered by e-mail.
// It owns its holder, closes it when it goes, and closes itself once the question was sent; a
// failed question leaves the page open with the text kept.
class AskQuestionScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AskQuestionScreen(Course course, QWidget* parent = nullptr);
    ~AskQuestionScreen() override;

    AskQuestionCubit* cubit() const { return m_cubit; }
    DefaultTextField* questionField() const { return m_field; }
    DefaultButton* sendButton() const { return m_send; }

    // Sends the question (the button, or Ctrl+Enter in the field).
    void send();

private:
    void follow();

    Course m_course;
    AskQuestionCubit* m_cubit = nullptr;
    DefaultTextField* m_field = nullptr;
    DefaultButton* m_send = nullptr;
};
