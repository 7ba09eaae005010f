/*
 * Marker states without data; listeners tell the settings request's progress by type.
 */
#pragma once

#include "core/utils/cubit.h"

struct SplashStates : StateBase
{
};
struct SplashInitial : SplashStates
{
};
struct GetSettingLoadingState : SplashStates
{
};
struct GetSettingSuccessState : SplashStates
{
};
struct GetSettingErrorState : SplashStates
{
};
