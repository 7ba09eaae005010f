/*
 * Loads one lesson by id: awaits the GET, then converts the whole body, or yields nothing if that
 * fails.
 */
#include "domain/repo/lesson/lesson_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<LessonModel>> LessonRepo::getLesson(QString id)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::lesson(id));
    co_return reply::record<LessonModel>(r, "lesson body");
}
