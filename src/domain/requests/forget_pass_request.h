#pragma once

#include "domain/models/json_read.h"

// The password-reset form, filled across the forgotten-password and reset screens.
struct ForgetPassRequest
{
    std::optional<QString> email;
    std::optional<QString> password;
    std::optional<QString> passwordConfirmation;
    std::optional<QString> code;

    // Each key only when its field is not null.
    ordered_json toJson() const;

    bool operator==(const ForgetPassRequest&) const = default;
};
