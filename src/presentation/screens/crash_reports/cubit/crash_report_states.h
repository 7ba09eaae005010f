#pragma once

#include "core/utils/cubit.h"

// The states of the crash report holder.
struct CrashReportStates : StateBase
{
};
// Nothing to ask.
struct CrashReportIdleState : CrashReportStates
{
};
// The user is asked whether reports may be sent: after a crash (reports are waiting), or because
// they opened the choice from the profile menu.
struct CrashReportConsentState : CrashReportStates
{
    bool afterCrash = false;
    int waiting = 0;
};
