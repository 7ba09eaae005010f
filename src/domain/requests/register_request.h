#pragma once

#include "domain/models/json_read.h"

// The sign-up form, filled across the sign-up and one-time-code screens.
struct RegisterRequest
{
    std::optional<QString> password;
    // The desktop client always registers as "WINDOWS".
    std::optional<QString> mobileToken = QStringLiteral("WINDOWS");
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> passwordConfirmation;
    std::optional<QString> code;
    std::optional<QString> referral;

    // The first seven keys when not null, "referral" when not null and not empty, and always
    // "device_id" with the device identifier this machine was given (possibly "").
    ordered_json toJson() const;

    bool operator==(const RegisterRequest&) const = default;
};
