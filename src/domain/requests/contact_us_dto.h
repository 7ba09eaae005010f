#pragma once

#include "domain/models/json_read.h"

// A message for the academy from the contact form; sent, never read.
struct ContactUsDto
{
    QString name;
    QString email;
    QString phone;
    QString title;
    QString message;

    // "name", "email", "phone", "title", "message", in that order.
    ordered_json toJson() const;
};
