/*
 * Defines states without fields of their own, told apart by type alone as layout events.
 */
#pragma once

#include "core/utils/cubit.h"

struct HomeLayoutStates : StateBase
{
};
struct HomeLayoutInitial : HomeLayoutStates
{
};
struct HomeLayoutChangeScreenState : HomeLayoutStates
{
};
struct HomeLayoutGetUserDataSuccessState : HomeLayoutStates
{
};
struct HomeLayoutGetUserDataErrorState : HomeLayoutStates
{
};
