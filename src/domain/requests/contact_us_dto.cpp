/*
 * Turns the contact form into the JSON to send; the five keys are present even when their texts
 * are empty.
 */
#include "domain/requests/contact_us_dto.h"

ordered_json ContactUsDto::toJson() const
{
    return ordered_json { { "name", name.toStdString() },
                          { "email", email.toStdString() },
                          { "phone", phone.toStdString() },
                          { "title", title.toStdString() },
                          { "message", message.toStdString() } };
}
