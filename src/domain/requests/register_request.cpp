/*
 * Turns the sign-up form into JSON, adding the device identifier as AppConfiguration holds it at
 * the time of the call.
 */
#include "domain/requests/register_request.h"

#include "configration.h"

namespace {
// Skips an unset value only: an empty text still writes its key, which is why "referral" is tested
// separately.
void putIfSet(ordered_json& o, const char* key, const std::optional<QString>& v)
{
    if (v)
        o[key] = v->toStdString();
}
} // namespace

ordered_json RegisterRequest::toJson() const
{
    ordered_json o = ordered_json::object();
    putIfSet(o, "password", password);
    putIfSet(o, "mobile_token", mobileToken);
    putIfSet(o, "name", name);
    putIfSet(o, "email", email);
    putIfSet(o, "phone", phone);
    putIfSet(o, "password_confirmation", passwordConfirmation);
    putIfSet(o, "code", code);
    if (referral && !referral->isEmpty())
        o["referral"] = referral->toStdString();
    o["device_id"] = AppConfiguration::xDevice().toStdString();
    return o;
}
