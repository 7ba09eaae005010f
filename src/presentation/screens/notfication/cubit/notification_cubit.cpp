#include "presentation/screens/notfication/cubit/notification_cubit.h"

#include "core/routes/navigator.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/notification/notification_repo.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNotifications, "academy.notifications")

namespace {
// The route name under which the confirmation dialog lies on the navigation stack.
const QString kConfirmationRoute = QStringLiteral("yesOrNoDialog");
} // namespace

NotificationCubit::NotificationCubit(QObject* parent) : Cubit(std::make_shared<NotificationInitial>(), parent)
{ }

void NotificationCubit::init()
{
    if (Utiles::userToken.isEmpty())
        return;
    delete pagingController;
    pagingController = new PagingController<DataNotfiy>([this](int page) { return fetchPage(page); }, this);
}

QCoro::Task<std::vector<DataNotfiy>> NotificationCubit::fetchPage(int page)
{
    // Nothing of the holder is read after the call: it may be closed while the page is on its way.
    std::optional<NotificationModel> model = co_await getNotification(page);
    if (!model || !model->data)
        co_return std::vector<DataNotfiy> {};
    co_return std::move(*model->data);
}

QCoro::Task<std::optional<NotificationModel>> NotificationCubit::getNotification(int page)
{
    return NotificationRepo::getNotifcation(page);
}

QCoro::Task<std::optional<ordered_json>> NotificationCubit::deleteNotification(const QObject* context,
                                                                               QString id)
{
    Q_UNUSED(context);
    QPointer<NotificationCubit> self(this);
    emit(std::make_shared<NotificationLoadingDelete>());
    std::optional<ordered_json> result = co_await NotificationRepo::deleteNotifcation(id);
    qCDebug(lcNotifications) << "deleting a notification:"
                             << (result ? QString::fromStdString(result->dump()) : QStringLiteral("failed"));
    if (!self)
        co_return result;
    if (!result) {
        emit(std::make_shared<NotificationErrorDelete>());
        co_return result;
    }
    emit(std::make_shared<NotificationSuccessDelete>());
    if (pagingController)
        pagingController->refresh();
    // Only the dialog is closed: if it is gone already (a tap outside it), the page stays.
    if (Navigator* nav = Utiles::navigatorKey().currentState(); nav && nav->topRoute() == kConfirmationRoute)
        nav->pop();
    co_return result;
}

void NotificationCubit::close()
{
    delete pagingController;
    pagingController = nullptr;
    Cubit::close();
}
