#pragma once

#include "domain/models/lesson/lesson_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The lesson endpoint.
class LessonRepo
{
public:
    // GET "lesson/<id>", without the loading overlay. Nothing when the call failed or the reply has
    // another shape; the user has then seen the failure snack.
    static QCoro::Task<std::optional<LessonModel>> getLesson(QString id);
};
