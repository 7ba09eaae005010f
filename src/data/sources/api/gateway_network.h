#pragma once

#include <QNetworkProxy>
#include <QSslConfiguration>

#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// The network settings of the academy gateway, which every other connection of the client follows
// as well: pictures, update checks and crash reports. They may keep managers of their own (their
// redirect rules and lifetimes differ), but a proxy, a time-out, HTTP/2 or a TLS rule set on the
// gateway holds for all of them.
struct NetworkSettings
{
    // A transfer that sees no progress for this long fails (30 s).
    int transferTimeoutMs = 30000;
    // Off by default: some servers and middle boxes mishandle HTTP/2.
    bool http2Allowed = false;
    // Nothing: the application-wide proxy (QNetworkProxy::applicationProxy()).
    std::optional<QNetworkProxy> proxy;
    // Nothing: Qt's default (the system's certificate authorities, current protocols).
    std::optional<QSslConfiguration> tls;

    // The time-out, HTTP/2 and TLS parts, which travel with each request.
    void applyTo(QNetworkRequest& request) const;
    // The proxy, which belongs to the manager.
    void applyTo(QNetworkAccessManager& manager) const;
};

// The one place where connections outside the gateway take its settings.
namespace GatewayNetwork {
// The gateway's manager once the service registry holds the gateway; nullptr before. Requests that
// need no manager of their own (the update feed and packages, crash reports) go out on it.
QNetworkAccessManager* manager();
// The gateway's settings once the service registry holds the gateway; the defaults before.
NetworkSettings settings();
// The gateway's time-out, HTTP/2 choice and TLS rule, applied to `request`.
void apply(QNetworkRequest& request);
// The same, and the gateway's proxy on `manager`: for a request about to go out on a manager of
// another part of the client (applied before each request, so a later change reaches it too).
void apply(QNetworkAccessManager& manager, QNetworkRequest& request);
} // namespace GatewayNetwork
