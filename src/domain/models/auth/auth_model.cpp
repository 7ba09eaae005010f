/*
 * Converts the signed-in user to and from JSON through one table that pairs each key with its
 * member, so reading and writing share the same key names.
 */
#include "domain/models/auth/auth_model.h"

#include "domain/models/json_fields.h"

namespace {
constexpr auto kFields = json::fields<AuthModel>(
    json::field("id", &AuthModel::id), json::field("name", &AuthModel::name),
    json::field("email", &AuthModel::email), json::field("phone", &AuthModel::phone),
    json::field("device", &AuthModel::device), json::field("profile", &AuthModel::profile),
    json::field("token", &AuthModel::token), json::field("referral_code", &AuthModel::referralCode),
    json::field("referrals_count", &AuthModel::referralsCount),
    json::field("referral_link", &AuthModel::referralLink));
} // namespace

AuthModel AuthModel::fromJson(const ordered_json& value)
{
    // The object check runs before the table reads, so a reply of another type throws instead of
    // giving a user with every field null.
    return kFields.read(json::object(value, "user"));
}

ordered_json AuthModel::toJson() const
{
    return kFields.write(*this);
}
