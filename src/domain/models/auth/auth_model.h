#pragma once

#include "domain/models/json_read.h"

// The signed-in user; also the "data" of the sign-in and sign-up replies. A record made without
// JSON has every field null: that is the user while nobody is signed in.
struct AuthModel
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> device;
    std::optional<QString> profile;
    std::optional<QString> token;
    std::optional<QString> referralCode;
    std::optional<std::int64_t> referralsCount;
    std::optional<QString> referralLink;

    // Throws JsonTypeError when `o` is not an object or a value has another type.
    static AuthModel fromJson(const ordered_json& o);
    // All ten keys, nulls included.
    ordered_json toJson() const;

    bool operator==(const AuthModel&) const = default;
};
