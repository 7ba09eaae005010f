#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "presentation/screens/ask_question/cubit/ask_question_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// The holder of one question page: created with the page and closed with it.
class AskQuestionCubit : public Cubit<AskQuestionStates>
{
    Q_OBJECT
public:
    explicit AskQuestionCubit(QObject* parent = nullptr);

    static AskQuestionCubit& get(const QObject* context) { return holders::of<AskQuestionCubit>(context); }

    // The question's form: validates its field, showing the message under it, and yields true when
    // the question may be sent. The page that shows the field sets it; without one the question's
    // rule is applied to the text alone.
    std::function<bool()> formKey;
    // The question as typed; the page's field keeps it up to date.
    QString questionController;

    // Sends the question, as typed, about the course `courseId`, once the form is valid. True when
    // the server took it (the success snack is shown); false when the form is invalid (nothing is
    // sent) or the question could not be sent (the failure snack is shown).
    QCoro::Task<bool> sendQuestion(QString courseId);
};
