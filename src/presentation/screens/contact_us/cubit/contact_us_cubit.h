#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/requests/contact_us_dto.h"

#include <QCoro/QCoroTask>

struct ContactUsStates : StateBase
{
};
// The only state: the contact form keeps everything it shows in its own fields.
struct ContactUsInitial : ContactUsStates
{
};

// Sends the contact form's message.
class ContactUsCubit : public Cubit<ContactUsStates>
{
    Q_OBJECT
public:
    explicit ContactUsCubit(QObject* parent = nullptr);

    static ContactUsCubit& get(const QObject* context) { return holders::of<ContactUsCubit>(context); }

    // Only an answer of 201 counts as sent: then the thanks snack shows and the contact page closes.
    // Anything else leaves the page as it is (a failed call has shown its own snack).
    QCoro::Task<void> contactUs(ContactUsDto dto);
};
