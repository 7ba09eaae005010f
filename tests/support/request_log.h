#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

class DemoServer;

// Readers for the demo server's log of received requests (DemoServer::requests()).

// The logged requests for one method and path ("auth/login", without the API prefix), oldest first.
nlohmann::json requestsTo(const nlohmann::json& requests, std::string_view method, std::string_view path);
nlohmann::json requestsTo(DemoServer& server, std::string_view method, std::string_view path);

// A header of one logged request, its name compared without regard to case; nothing when absent.
std::optional<QString> headerOf(const nlohmann::json& request, const QString& name);

// "page=1&category=12": a logged request's query in the order it was sent.
QString queryText(const nlohmann::json& request);
// The queries of the logged requests for one method and path, oldest first.
QStringList queriesTo(DemoServer& server, std::string_view method, std::string_view path);

// The form pairs of a logged request as "name=value" lines, in the order they were sent.
QStringList formOf(const nlohmann::json& request);

// The "Authorization" header as the server logs it for a request that carried `token`: the log
// keeps the token's SHA-256 digest, never the token ("Bearer" alone for an empty token).
QString bearerDigest(const QString& token);
