/*
 * Loads the account's devices and removes one of them, reporting each step as an emitted state.
 * Both coroutines check their guard after the request, because the holder may be gone by the time
 * the answer comes. A failed request leaves the held list as it was, and a successful removal ends
 * by loading the list again.
 */
#include "presentation/screens/my_devices/cubit/my_devices_cubit.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/devices/device_repository.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMyDevices, "academy.devices")

using namespace my_devices;

MyDevicesCubit::MyDevicesCubit(QObject* parent) : Cubit(std::make_shared<MyDevicesInitialState>(), parent) { }

QCoro::Task<std::vector<DeviceData>> MyDevicesCubit::fetchDevicesPage()
{
    const HolderGuard alive = guard();
    emit(std::make_shared<LoadingState>());
    std::optional<DeviceModel> model = co_await DeviceRepository::getDevices();
    if (!alive)
        co_return {};
    if (!model) {
        emit(std::make_shared<ErrorState>());
        co_return {};
    }
    // Stored before the state goes out, since MyDevicesScreen reads deviceModel when it sees
    // MyDevicesLoadedState.
    deviceModel = std::move(model);
    emit(std::make_shared<MyDevicesLoadedState>());
    co_return deviceModel->data.value_or(std::vector<DeviceData> {});
}

// `id` is taken by value, so the coroutine keeps its own copy while the request runs.
QCoro::Task<void> MyDevicesCubit::deleteDevice(QString id)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<DeleteDeviceLoadingState>());
    const bool removed = co_await DeviceRepository::deleteDevice(id);
    if (!alive)
        co_return;
    if (!removed) {
        emit(std::make_shared<DeleteDeviceErrorState>());
        co_return;
    }
    try {
        Utiles::navigatorKey().snack(SnakState::success, QStringLiteral("تم حذف الجهاز بنجاح"));
        emit(std::make_shared<DeleteDeviceSuccessState>());
        // Only the dialog is closed: if it is gone already (a tap outside it), the page stays.
        if (Navigator* nav = Utiles::navigatorKey().currentState();
            nav && nav->topRoute() == Dialogs::yesOrNoDialog)
            nav->pop();
    } catch (const std::exception& e) {
        qCWarning(lcMyDevices) << "after removing a device:" << e.what();
        emit(std::make_shared<DeleteDeviceErrorState>());
        co_return;
    }
    co_await fetchDevicesPage();
}
