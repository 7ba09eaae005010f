#pragma once

#include "core/utils/cubit.h"

// The states of the enrolment by an access link; none carries data.
struct EnrollFromLinkStates : StateBase
{
};
struct EnrollFromLinkInitial : EnrollFromLinkStates
{
};
struct EnrollFromLinkLoading : EnrollFromLinkStates
{
};
// The server enrolled the user; its message was shown.
struct EnrollFromLinkSuccess : EnrollFromLinkStates
{
};
// The enrolment failed or was refused; the service showed why.
struct EnrollFromLinkError : EnrollFromLinkStates
{
};
