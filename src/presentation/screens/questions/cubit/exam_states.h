#pragma once

#include "core/utils/cubit.h"

// The states of the exam's holder; none carries data (the holder keeps the exam).
struct ExamStates : StateBase
{
};
struct ExamInitial : ExamStates
{
};
struct ExamLoading : ExamStates
{
};
struct ExamSuccess : ExamStates
{
};
struct ExamError : ExamStates
{
};
