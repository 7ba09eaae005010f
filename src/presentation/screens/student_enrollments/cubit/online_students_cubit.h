#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/courses/online_student_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <vector>

struct OnlineStudentsState : StateBase
{
};
struct OnlineStudentsInitial : OnlineStudentsState
{
};

// The students of a course, page by page. One for the application; each students page gives it a
// new paging controller for its course.
class OnlineStudentsCubit : public Cubit<OnlineStudentsState>
{
    Q_OBJECT
public:
    explicit OnlineStudentsCubit(QObject* parent = nullptr);

    static OnlineStudentsCubit& get(const QObject* context)
    {
        return holders::of<OnlineStudentsCubit>(context);
    }

    // The list of the page opened last; owned by that page, so null once it has gone.
    QPointer<PagingController<OnlineStudentData>> pagingController;

    // A new list of the students of `courseId`, owned by `owner` (the page that shows it): pages 1,
    // 2, ... until one comes back empty.
    PagingController<OnlineStudentData>* startList(const QString& courseId, QObject* owner);
    // One page's students; a failed page is an empty one, which ends the list.
    QCoro::Task<std::vector<OnlineStudentData>> fetchPage(int page, QString courseId);
};
