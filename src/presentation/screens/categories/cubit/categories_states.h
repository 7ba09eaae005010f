#pragma once

#include "core/utils/cubit.h"

// The states of the categories screen's holder; none carries data.
struct CategoriesStates : StateBase
{
};
struct CategoriesInitialState : CategoriesStates
{
};
struct GetCategoriesLoadingState : CategoriesStates
{
};
// The holder's list holds the categories.
struct GetCategoriesSuccessState : CategoriesStates
{
};
// The load failed; the list is unchanged.
struct GetCategoriesErrorState : CategoriesStates
{
};
