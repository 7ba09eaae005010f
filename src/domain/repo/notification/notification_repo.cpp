/*
 * Reads the notifications page by page and deletes one by id, with the reply helpers deciding what
 * a failed call yields.
 */
#include "domain/repo/notification/notification_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<NotificationModel>> NotificationRepo::getNotifcation(int page)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::notification, std::move(query));
    co_return reply::record<NotificationModel>(r, "notification list");
}

QCoro::Task<std::optional<ordered_json>> NotificationRepo::deleteNotifcation(QString id)
{
    // The identifier is escaped into one path segment by the path builder.
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::deleteNoification(id));
    // Handed on unparsed and, unlike the list, not checked to be an object: callers must test its
    // type first.
    co_return reply::body(r);
}
