#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/lesson/lesson_content.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

struct LessonStates : StateBase
{
};
struct LessonInitial : LessonStates
{
};
struct LessonLoading : LessonStates
{
};
struct LessonSuccess : LessonStates
{
};
struct LessonError : LessonStates
{
};

// Loads the lessons that lesson screens show. It keeps no blocks: each screen keeps those it asked
// for.
class LessonCubit : public Cubit<LessonStates>
{
    Q_OBJECT
public:
    explicit LessonCubit(QObject* parent = nullptr);

    static LessonCubit& get(const QObject* context) { return holders::of<LessonCubit>(context); }

    // Loading, then success with the lesson's blocks (nothing when the reply has no "data"), or
    // error with nothing when the lesson could not be loaded.
    QCoro::Task<std::optional<std::vector<LessonContent>>> getLesson(QString id);
};
