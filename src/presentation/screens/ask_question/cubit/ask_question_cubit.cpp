/*
 * Validates the typed question, sends it through the repository and reports the outcome twice: as
 * a state for listeners and as a snack for the user. An invalid form ends the call before a state
 * is emitted or a request is made.
 */
#include "presentation/screens/ask_question/cubit/ask_question_cubit.h"

#include "core/utils/ask_question_validation.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"

AskQuestionCubit::AskQuestionCubit(QObject* parent)
    : Cubit(std::make_shared<AskQuestionInitialState>(), parent)
{ }

QCoro::Task<bool> AskQuestionCubit::sendQuestion(QString courseId)
{
    const bool valid = formKey ? formKey() : !AskQuestionValidation::validateQuestion(questionController);
    if (!valid)
        co_return false;
    const HolderGuard alive = guard();
    emit(std::make_shared<AskQuestionLoadingState>());
    const std::optional<ordered_json> answer
        = co_await CoursesRepo::sendCourseQuestion(std::move(courseId), questionController);
    // The page may close this holder during the request; past that point no state or snack
    // follows, and the caller still gets the outcome.
    if (!alive)
        co_return answer.has_value();
    if (!answer) {
        emit(std::make_shared<AskQuestionErrorState>());
        Utiles::navigatorKey().snack(SnakState::failed, QStringLiteral("حدث خطأ أثناء إرسال السؤال"));
        co_return false;
    }
    emit(std::make_shared<AskQuestionSuccessState>());
    Utiles::navigatorKey().snack(
        SnakState::success, QStringLiteral("تم إرسال سؤالك بنجاح، سيتم الرد عليك عبر البريد الإلكتروني"));
    co_return true;
}
