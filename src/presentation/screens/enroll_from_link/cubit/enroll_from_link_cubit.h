#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "presentation/screens/enroll_from_link/cubit/enroll_from_link_states.h"

#include <QCoro/QCoroTask>
#include <QString>

// Enrols the signed-in user in a course with the code of an access link. One for the application.
class EnrollFromLinkCubit : public Cubit<EnrollFromLinkStates>
{
    Q_OBJECT
public:
    explicit EnrollFromLinkCubit(QObject* parent = nullptr);

    static EnrollFromLinkCubit& get(const QObject* context)
    {
        return holders::of<EnrollFromLinkCubit>(context);
    }

    // Loading, then the server's answer: the success snack with its message and success, or error
    // (the service has shown the failure snack).
    QCoro::Task<void> enrollFromLink(QString code);

Q_SIGNALS:
    // The user owns one more course.
    void enrolled();
};
