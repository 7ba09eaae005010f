#pragma once

#include "core/utils/cubit.h"

// The states of one question to a course's instructor; none carries data.
struct AskQuestionStates : StateBase
{
};
struct AskQuestionInitialState : AskQuestionStates
{
};
struct AskQuestionLoadingState : AskQuestionStates
{
};
// The server took the question; the page closes.
struct AskQuestionSuccessState : AskQuestionStates
{
};
// The question was not sent; the page stays with the text kept.
struct AskQuestionErrorState : AskQuestionStates
{
};
