#pragma once

#include "domain/models/exam/sheet_model.h"

#include <QWidget>

class AssignmentsAppBar;

// The page behind "/sheet": a scored submission's exam title and score, then each question with
// whether the answer given to it was right.
class SheetScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SheetScreen(const SheetModel& sheet, QWidget* parent = nullptr);

    AssignmentsAppBar* appBar() const { return m_bar; }
    // What a question's row says of its answer.
    static QString verdict(const std::optional<bool>& isCorrect);

private:
    AssignmentsAppBar* m_bar = nullptr;
};
