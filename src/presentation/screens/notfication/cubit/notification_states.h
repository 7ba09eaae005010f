#pragma once

#include "core/utils/cubit.h"

// The states of the notifications page's holder; none carries data (the list follows the paging
// controller).
struct NotificationStates : StateBase
{
};
struct NotificationInitial : NotificationStates
{
};
struct NotificationLoadingDelete : NotificationStates
{
};
struct NotificationSuccessDelete : NotificationStates
{
};
// The last deletion failed; the list is unchanged and the confirmation stays open.
struct NotificationErrorDelete : NotificationStates
{
};
