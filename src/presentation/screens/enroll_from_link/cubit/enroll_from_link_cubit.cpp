/*
 * Runs the enrolment call as a coroutine and turns its outcome into states. On success the snack
 * comes first, then the state, then `enrolled`, so listeners of that signal find the holder
 * already in its success state.
 */
#include "presentation/screens/enroll_from_link/cubit/enroll_from_link_cubit.h"

#include "core/routes/navigator.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"
#include "domain/repo/read_reply.h"

EnrollFromLinkCubit::EnrollFromLinkCubit(QObject* parent)
    : Cubit(std::make_shared<EnrollFromLinkInitial>(), parent)
{ }

QCoro::Task<void> EnrollFromLinkCubit::enrollFromLink(QString code)
{
    // Taken before the wait, because the holder may be gone when the answer arrives; then nothing
    // of it may be touched.
    const HolderGuard alive = guard();
    emit(std::make_shared<EnrollFromLinkLoading>());
    const std::optional<ordered_json> answer = co_await CoursesRepo::enrollFromLink(std::move(code));
    if (!alive)
        co_return;
    if (!answer) {
        emit(std::make_shared<EnrollFromLinkError>());
        co_return;
    }
    // A success without a message of its own still tells the user what happened.
    Utiles::navigatorKey().snack(SnakState::success,
                                 reply::messageOr(*answer, QStringLiteral("تم الاشتراك في الكورس بنجاح")));
    emit(std::make_shared<EnrollFromLinkSuccess>());
    Q_EMIT enrolled();
}
