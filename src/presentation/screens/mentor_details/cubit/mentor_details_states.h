#pragma once

#include "core/utils/cubit.h"

// The states of an instructor page's holder; none carries data. The two tabs follow their paging
// controllers and publish nothing here.
struct MentorDetailsStates : StateBase
{
};
struct MentorDetailsInitial : MentorDetailsStates
{
};
// A details request started.
struct MentorDetailsLoadingState : MentorDetailsStates
{
};
// The details arrived: `instructor` holds them.
struct MentorDetailsLoadedState : MentorDetailsStates
{
};
// The details could not be loaded (`instructor` keeps what it held).
struct MentorDetailsErrorState : MentorDetailsStates
{
};
