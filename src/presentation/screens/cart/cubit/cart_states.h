#pragma once

#include "core/utils/cubit.h"

// The states of the cart's holder; none carries data (the list follows the paging controller, the
// amounts are the holder's fields).
struct CartStates : StateBase
{
};
struct CartInitial : CartStates
{
};
struct CartLoading : CartStates
{
};
struct CartLoaded : CartStates
{
};
struct CartError : CartStates
{
};
struct DeleteFromCartState : CartStates
{
};
struct ApplyCouponState : CartStates
{
};
