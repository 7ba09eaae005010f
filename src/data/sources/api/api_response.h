#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>
#include <optional>

// The server's response to one call: its status code and its decoded body (normally an object;
// JSON null when the body was empty or not JSON, with the bytes kept in `rawBody`).
struct HttpResponse
{
    int statusCode = 0;
    nlohmann::ordered_json data;
    QByteArray rawBody;
};

// The result of every server call. Callers read `error` first.
struct ApiResponse
{
    bool error = true;
    std::optional<HttpResponse> response;
};
