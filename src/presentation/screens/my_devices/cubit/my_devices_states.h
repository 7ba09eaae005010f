#pragma once

#include "core/utils/cubit.h"

// The states of the devices holder; none carries data (the list is read from the holder). They live
// in their own namespace because the home page has an ErrorState of its own.
namespace my_devices {

struct MyDevicesStates : StateBase
{
};
// Created, nothing loaded.
struct MyDevicesInitialState : MyDevicesStates
{
};
// The list is being loaded.
struct LoadingState : MyDevicesStates
{
};
// The last load failed.
struct ErrorState : MyDevicesStates
{
};
// The list was loaded and is held.
struct MyDevicesLoadedState : MyDevicesStates
{
};
struct DeleteDeviceLoadingState : MyDevicesStates
{
};
struct DeleteDeviceSuccessState : MyDevicesStates
{
};
// The last deletion failed; the held list is unchanged.
struct DeleteDeviceErrorState : MyDevicesStates
{
};

} // namespace my_devices
