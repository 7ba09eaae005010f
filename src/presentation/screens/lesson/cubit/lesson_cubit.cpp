#include "presentation/screens/lesson/cubit/lesson_cubit.h"

#include "domain/repo/lesson/lesson_repo.h"

LessonCubit::LessonCubit(QObject* parent) : Cubit(std::make_shared<LessonInitial>(), parent) { }

QCoro::Task<std::optional<std::vector<LessonContent>>> LessonCubit::getLesson(QString id)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<LessonLoading>());
    std::optional<LessonModel> lesson = co_await LessonRepo::getLesson(std::move(id));
    if (!alive)
        co_return std::nullopt;
    if (!lesson) {
        emit(std::make_shared<LessonError>());
        co_return std::nullopt;
    }
    emit(std::make_shared<LessonSuccess>());
    co_return std::move(lesson->data);
}
