/*
 * Picks entries out of the demo server's request log and turns their parts into plain text that
 * tests can compare. The log is a JSON array with one object per request.
 */
#include "support/request_log.h"

#include "support/demo_server.h"

#include <QCryptographicHash>
#include <QStringList>

nlohmann::json requestsTo(const nlohmann::json& requests, std::string_view method, std::string_view path)
{
    nlohmann::json out = nlohmann::json::array();
    // A null log, as a failed control call yields, iterates as empty. Method and path must match
    // exactly, including case.
    for (const nlohmann::json& r : requests)
        if (r.value("method", "") == method && r.value("path", "") == path)
            out.push_back(r);
    return out;
}

nlohmann::json requestsTo(DemoServer& server, std::string_view method, std::string_view path)
{
    return requestsTo(server.requests(), method, path);
}

std::optional<QString> headerOf(const nlohmann::json& request, const QString& name)
{
    const auto headers = request.find("headers");
    if (headers == request.end())
        return std::nullopt;
    // Header names are compared without case, and the first match wins; an empty value is still
    // distinct from an absent header.
    for (auto it = headers->begin(); it != headers->end(); ++it)
        if (QString::fromStdString(it.key()).compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromStdString(it.value().get<std::string>());
    return std::nullopt;
}

QString bearerDigest(const QString& token)
{
    // An empty token leaves the bare scheme, with no digest of an empty text.
    if (token.isEmpty())
        return QStringLiteral("Bearer");
    return QStringLiteral("Bearer sha256:")
        + QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString queryText(const nlohmann::json& request)
{
    QStringList parts;
    // Pairs keep their order and repeats: [["id","2"],["id","3"]] gives "id=2&id=3". Nothing is
    // percent-encoded.
    for (const auto& pair : request["query"])
        parts << QString::fromStdString(pair[0].get<std::string>()) + u'='
                + QString::fromStdString(pair[1].get<std::string>());
    return parts.join(u'&');
}

QStringList queriesTo(DemoServer& server, std::string_view method, std::string_view path)
{
    QStringList out;
    for (const auto& r : requestsTo(server, method, path))
        out << queryText(r);
    return out;
}

QStringList formOf(const nlohmann::json& request)
{
    QStringList out;
    // Fields stay separate entries, so a value containing "&" cannot be mistaken for two.
    for (const nlohmann::json& pair : request["form"])
        out << QString::fromStdString(pair[0].get<std::string>()) + u'='
                + QString::fromStdString(pair[1].get<std::string>());
    return out;
}
