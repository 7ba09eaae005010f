#pragma once

#include "core/utils/cubit.h"

// The states of the course page's holder; none carries data (each page keeps the course it shows).
struct CourseDetailsStates : StateBase
{
};
struct CourseDetailsInitial : CourseDetailsStates
{
};
struct CourseDetailsLoading : CourseDetailsStates
{
};
struct CourseDetailsSuccess : CourseDetailsStates
{
};
struct CourseDetailsError : CourseDetailsStates
{
};
