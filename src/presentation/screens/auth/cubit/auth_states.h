/*
 * Marks the outcomes of account actions by type alone, with no data in any state.
 */
#pragma once

#include "core/utils/cubit.h"

struct AuthStates : StateBase
{
};
struct AuthInitial : AuthStates
{
};
struct LoginSuccessState : AuthStates
{
};
struct LoginErrorState : AuthStates
{
};
struct RegisterSuccessState : AuthStates
{
};
struct RegisterErrorState : AuthStates
{
};
struct SendOtpSuccessState : AuthStates
{
};
struct SendOtpErrorState : AuthStates
{
};
struct ForgotPasswordSuccessState : AuthStates
{
};
struct ForgotPasswordErrorState : AuthStates
{
};
struct ResetPasswordSuccessState : AuthStates
{
};
struct ResetPasswordErrorState : AuthStates
{
};
/* Emitted before the password change request starts; success or error follows the answer, unless
   the holder is closed by then. */
struct ChangePasswordLoadingState : AuthStates
{
};
struct ChangePasswordSuccessState : AuthStates
{
};
struct ChangePasswordErrorState : AuthStates
{
};
