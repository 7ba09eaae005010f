#pragma once

#include "presentation/componants/default_button.h"

// The exam block of a lesson: "امتحان" in white on the primary colour. For an enrolled student a
// press opens the exam; for anyone else it does nothing.
class ExamWidget : public DefaultButton
{
    Q_OBJECT
public:
    ExamWidget(QString examId, bool isEnrolled, QWidget* parent = nullptr);

    const QString& examId() const { return m_examId; }

private:
    QString m_examId;
};
