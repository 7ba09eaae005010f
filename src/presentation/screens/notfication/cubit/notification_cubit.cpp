/*
 * Fetches and deletes notifications for one page's list and reports each deletion as states. The
 * paging controller made by init calls back into fetchPage, and deleteNotification refreshes that
 * controller. Both coroutines take a guard before waiting and check it before touching members
 * again.
 */
#include "presentation/screens/notfication/cubit/notification_cubit.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/notification/notification_repo.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "academy.notifications")

NotificationCubit::NotificationCubit(QObject* parent) : Cubit(std::make_shared<NotificationInitial>(), parent)
{ }

void NotificationCubit::init()
{
    if (Utiles::userToken.isEmpty())
        return;
    delete pagingController;
    pagingController = new PagingController<DataNotfiy>([this](int page) { return fetchPage(page); }, this);
}

// A closed holder, a failed request and a reply without data all yield an empty vector, so the
// controller has no error to handle.
QCoro::Task<std::vector<DataNotfiy>> NotificationCubit::fetchPage(int page)
{
    const HolderGuard alive = guard();
    std::optional<NotificationModel> model = co_await getNotification(page);
    if (!alive || !model || !model->data)
        co_return std::vector<DataNotfiy> {};
    co_return std::move(*model->data);
}

QCoro::Task<std::optional<NotificationModel>> NotificationCubit::getNotification(int page)
{
    return NotificationRepo::getNotifcation(page);
}

// The identifier is taken by value, so the coroutine keeps its own copy while it waits.
QCoro::Task<std::optional<ordered_json>> NotificationCubit::deleteNotification(QString id)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<NotificationLoadingDelete>());
    std::optional<ordered_json> result = co_await NotificationRepo::deleteNotifcation(id);
    qCDebug(lcNotifications) << "deleting a notification:"
                             << (result ? QString::fromStdString(result->dump()) : QStringLiteral("failed"));
    // The result still goes back to the caller, but a closed holder must not emit or use its
    // controller.
    if (!alive)
        co_return result;
    if (!result) {
        emit(std::make_shared<NotificationErrorDelete>());
        co_return result;
    }
    emit(std::make_shared<NotificationSuccessDelete>());
    if (pagingController)
        pagingController->refresh();
    // Only the dialog is closed: if it is gone already (a tap outside it), the page stays.
    if (Navigator* nav = Utiles::navigatorKey().currentState();
        nav && nav->topRoute() == Dialogs::yesOrNoDialog)
        nav->pop();
    co_return result;
}

void NotificationCubit::close()
{
    delete pagingController;
    pagingController = nullptr;
    Cubit::close();
}
