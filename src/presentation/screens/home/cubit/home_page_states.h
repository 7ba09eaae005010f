#pragma once

#include "core/utils/cubit.h"

// The states of the home page's holder; none carries data (the holder's fields do).
struct HomePageStates : StateBase
{
};
// Created, nothing loaded yet.
struct HomePageInitial : HomePageStates
{
};
struct LoadingHome : HomePageStates
{
};
// The last load succeeded; the holder's fields hold its data.
struct LoadedHome : HomePageStates
{
};
// The last load failed; the fields keep the data of the last successful load.
struct ErrorState : HomePageStates
{
};
