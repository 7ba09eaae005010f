#include "domain/models/auth/auth_model.h"

AuthModel AuthModel::fromJson(const ordered_json& value)
{
    const ordered_json& o = json::object(value, "user");
    AuthModel m;
    m.id = json::text(o, "id");
    m.name = json::text(o, "name");
    m.email = json::text(o, "email");
    m.phone = json::text(o, "phone");
    m.device = json::text(o, "device");
    m.profile = json::text(o, "profile");
    m.token = json::text(o, "token");
    m.referralCode = json::text(o, "referral_code");
    m.referralsCount = json::integer(o, "referrals_count");
    m.referralLink = json::text(o, "referral_link");
    return m;
}

ordered_json AuthModel::toJson() const
{
    ordered_json o = ordered_json::object();
    o["id"] = json::value(id);
    o["name"] = json::value(name);
    o["email"] = json::value(email);
    o["phone"] = json::value(phone);
    o["device"] = json::value(device);
    o["profile"] = json::value(profile);
    o["token"] = json::value(token);
    o["referral_code"] = json::value(referralCode);
    o["referrals_count"] = json::value(referralsCount);
    o["referral_link"] = json::value(referralLink);
    return o;
}
