/*
 * Turns the password-reset form into JSON, leaving out unset fields; a field set to an empty text
 * is still sent.
 */
#include "domain/requests/forget_pass_request.h"

ordered_json ForgetPassRequest::toJson() const
{
    ordered_json o = ordered_json::object();
    if (email)
        o["email"] = email->toStdString();
    if (password)
        o["password"] = password->toStdString();
    if (passwordConfirmation)
        o["password_confirmation"] = passwordConfirmation->toStdString();
    if (code)
        o["code"] = code->toStdString();
    return o;
}
