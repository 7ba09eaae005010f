#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/devices/device_model.h"
#include "presentation/screens/my_devices/cubit/my_devices_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The devices registered to the account. One instance serves the whole application, so the list
// it holds survives between visits of the devices page until the next load replaces it.
class MyDevicesCubit : public Cubit<my_devices::MyDevicesStates>
{
    Q_OBJECT
public:
    explicit MyDevicesCubit(QObject* parent = nullptr);

    static MyDevicesCubit& get(const QObject* context) { return holders::of<MyDevicesCubit>(context); }

    // The last list loaded; absent until the first successful load.
    std::optional<DeviceModel> deviceModel;

    // Loads the list and yields its devices (empty when the load failed or the list has none).
    QCoro::Task<std::vector<DeviceData>> fetchDevicesPage();
    // Removes the device `id` from the account. On success it tells the user, closes the open
    // confirmation dialog and loads the list again; on failure the dialog stays open.
    QCoro::Task<void> deleteDevice(QString id);
};
