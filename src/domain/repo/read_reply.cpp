/*
 * Supplies the non-template half of the reply helpers. The read template catches a conversion
 * error and hands it to unreadable, which logs it and then stays silent, throws or shows the
 * snack.
 */
#include "domain/repo/read_reply.h"

#include "data/sources/api/dio_service.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRepo, "academy.repo")

namespace reply {

std::optional<int> statusCode(const ApiResponse& r)
{
    if (!ok(r))
        return std::nullopt;
    return r.response->statusCode;
}

std::optional<ordered_json> body(const ApiResponse& r)
{
    if (!ok(r))
        return std::nullopt;
    return r.response->data;
}

QString messageOr(const ordered_json& body, const QString& otherwise)
{
    if (!body.is_object())
        return otherwise;
    const auto it = body.find("message");
    if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return otherwise;
    return QString::fromStdString(it->get<std::string>());
}

const ordered_json& part(const ordered_json& o, const char* key)
{
    // find, because operator[] on a const object must not be given a missing key.
    const auto it = o.find(key);
    if (it == o.end())
        throw JsonTypeError(key, "an object");
    return json::object(*it, key);
}

void unreadable(const char* what, const std::exception& error, BadReply onBadReply)
{
    qCWarning(lcRepo) << "reply" << what << "cannot be read:" << error.what();
    switch (onBadReply) {
    case BadReply::asFailure:
        break;
    case BadReply::raise:
        // The error arrives as a base reference. A JsonTypeError is thrown on as itself and a JSON
        // library error becomes one naming `what`, so callers choosing raise have one type to
        // catch.
        if (const auto* typeError = dynamic_cast<const JsonTypeError*>(&error))
            throw *typeError;
        throw JsonTypeError(what, "readable");
    case BadReply::tell:
        DioService::showUnexpectedReply();
        break;
    }
}

} // namespace reply
