#pragma once

#include "core/utils/cubit.h"

// The states of the course list's holder; the list itself follows the paging controller.
struct CoursesStates : StateBase
{
};
struct CoursesInitialState : CoursesStates
{
};
// The paging controller exists.
struct CoursesLoadedState : CoursesStates
{
};
