#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/json_read.h"
#include "domain/models/notification/notification_model.h"
#include "presentation/screens/notfication/cubit/notification_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The holder of one notifications page: created with the page and closed with it.
class NotificationCubit : public Cubit<NotificationStates>
{
    Q_OBJECT
public:
    explicit NotificationCubit(QObject* parent = nullptr);

    // The holder the page offered above `context`.
    static NotificationCubit& get(const QObject* context) { return holders::of<NotificationCubit>(context); }

    // Drives the list; owned by the holder. Null for a guest (nothing is loaded for nobody) and
    // after close.
    PagingController<DataNotfiy>* pagingController = nullptr;

    // Creates the paging controller for a signed-in user; pages 1, 2, ... until one comes back
    // empty.
    void init();
    // One page's notifications; a failed page is an empty one, which ends the list.
    QCoro::Task<std::vector<DataNotfiy>> fetchPage(int page);
    QCoro::Task<std::optional<NotificationModel>> getNotification(int page);
    // Deletes the notification `id`. On success the list starts again from page 1 and the open
    // confirmation dialog is closed; on failure the dialog stays. Yields the server's reply body,
    // nothing on failure.
    QCoro::Task<std::optional<ordered_json>> deleteNotification(QString id);
    // Disposes the paging controller, then closes the holder.
    void close() override;
};
