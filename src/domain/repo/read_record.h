#pragma once

#include "data/sources/api/api_response.h"
#include "domain/models/json_read.h"

#include <QLoggingCategory>

#include <exception>
#include <optional>

// Reads the record R from the body of a reply. A failed call yields nothing: the HTTP service has
// already shown its snack. A reply that arrived but cannot be read as R (a value of another JSON
// type, a body that is not an object) also yields nothing, with a warning under `category`.
template <class R>
std::optional<R> readRecord(const ApiResponse& reply, const char* what, const QLoggingCategory& category)
{
    if (reply.error || !reply.response)
        return std::nullopt;
    try {
        return R::fromJson(json::object(reply.response->data, what));
    } catch (const std::exception& e) {
        // JsonTypeError and nlohmann's own errors alike.
        qCWarning(category) << what << "cannot be read:" << e.what();
    }
    return std::nullopt;
}
