#pragma once

#include "data/sources/api/api_response.h"
#include "domain/models/json_read.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What an operation does with a reply that arrived but cannot be read: a part it needs is missing
// or null, a value has another JSON type, or the body or a part is not an object. Such a reply is
// always a failed call, logged under "academy.repo"; the choice is only how the user learns of it.
enum class BadReply {
    // Nothing, after the failure snack, as for a call that failed on the way (the HTTP service
    // shows those): the state holder publishes its error state. The default.
    tell,
    // JsonTypeError thrown out of the operation: a paged list shows its error view with a retry
    // (a failed call still yields nothing, which ends the list quietly).
    raise,
    // Nothing, silently: for a call the user did not ask for and need not hear about.
    asFailure,
};

// The one way a repository turns a reply into what it yields.
namespace reply {

// Whether the call succeeded; the HTTP service has already shown every failure.
inline bool ok(const ApiResponse& r)
{
    return !r.error && r.response.has_value();
}

// The status code of a successful call; nothing when it failed.
std::optional<int> statusCode(const ApiResponse& r);
// The whole body of a successful call (JSON null for an empty one); nothing when it failed.
std::optional<ordered_json> body(const ApiResponse& r);

// The reply's "message" for the snack: its text when `body` is an object holding a non-empty
// text under "message", `otherwise` in every other case (absent, null, of another type, empty).
QString messageOr(const ordered_json& body, const QString& otherwise);
// The object under `key`; throws JsonTypeError when it is missing, null or not an object.
const ordered_json& part(const ordered_json& o, const char* key);

// A value that must be there: throws JsonTypeError when the reader found nothing under `key`.
template <class T> T required(std::optional<T> value, const char* key)
{
    if (!value)
        throw JsonTypeError(key, "set");
    return std::move(*value);
}

// Logs an unreadable reply, then throws or shows the failure snack as `onBadReply` says.
void unreadable(const char* what, const std::exception& error, BadReply onBadReply);

// What `convert` makes of the body of a successful call. The body is checked to be an object
// first; a JsonTypeError or JSON error from the conversion makes the reply unreadable. A failed
// call yields nothing.
template <class Convert>
auto read(const ApiResponse& r, const char* what, Convert&& convert, BadReply onBadReply = BadReply::tell)
    -> std::optional<std::invoke_result_t<Convert, const ordered_json&>>
{
    if (!ok(r))
        return std::nullopt;
    try {
        return std::forward<Convert>(convert)(json::object(r.response->data, what));
    } catch (const JsonTypeError& e) {
        unreadable(what, e, onBadReply);
    } catch (const nlohmann::json::exception& e) {
        unreadable(what, e, onBadReply);
    }
    return std::nullopt;
}

// The record R read from the whole body.
template <class R>
std::optional<R> record(const ApiResponse& r, const char* what, BadReply onBadReply = BadReply::tell)
{
    return read(
        r, what, [](const ordered_json& body) { return R::fromJson(body); }, onBadReply);
}

// The record R read from the object under `key` (a reply's "data"), which must be there.
template <class R>
std::optional<R> recordAt(const ApiResponse& r, const char* key, BadReply onBadReply = BadReply::tell)
{
    return read(
        r, key, [key](const ordered_json& body) { return R::fromJson(part(body, key)); }, onBadReply);
}

} // namespace reply
