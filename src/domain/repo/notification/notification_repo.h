#pragma once

#include "domain/models/json_read.h"
#include "domain/models/notification/notification_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The signed-in user's notifications. Failed calls have already been shown by the HTTP service;
// these operations show nothing themselves.
class NotificationRepo
{
public:
    // GET "notification" with the page number: the page read from the whole body; nothing when the
    // call failed or the body cannot be read.
    static QCoro::Task<std::optional<NotificationModel>> getNotifcation(int page);
    // DELETE "notification/{id}" under the loading overlay: the reply's body when the server
    // removed it (JSON null for an empty body), nothing when the call failed.
    static QCoro::Task<std::optional<ordered_json>> deleteNotifcation(QString id);
};
