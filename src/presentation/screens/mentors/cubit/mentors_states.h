#pragma once

#include "core/utils/cubit.h"

// The states of the instructors grid's holder; none carries data: the grid follows its paging
// controller and the search text its controller.
struct MentorsStates : StateBase
{
};
struct MentorsInitial : MentorsStates
{
};
// initMentors started, or a page is being fetched.
struct MentorsLoadingState : MentorsStates
{
};
// initMentors installed a new controller, or a page arrived.
struct MentorsLoadedState : MentorsStates
{
};
// A page could not be fetched (the list ends there).
struct MentorsErrorState : MentorsStates
{
};
// The search text was changed (after the pause) or cleared.
struct MentorsSearchState : MentorsStates
{
};
