#pragma once

#include "core/utils/cubit.h"

// The states of the my-courses holder; none carries data: the lists follow their paging controllers.
struct MyCoursesStates : StateBase
{
};
struct MyCoursesInitial : MyCoursesStates
{
};
// The tab shown changed (published after every settled change of tab).
struct TabChangedState : MyCoursesStates
{
};
