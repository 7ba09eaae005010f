#pragma once

class QNetworkAccessManager;
class QNetworkRequest;

// Requests the client makes outside the academy's API (the update feed and its packages, crash
// reports) travel through the gateway's network manager with the gateway's time-out and HTTP/2
// choice, so they share its proxy, TLS and connection settings.
namespace GatewayNetwork {
// The gateway's manager once the service registry holds the gateway; nullptr before.
QNetworkAccessManager* manager();
// The gateway's transfer time-out and HTTP/2 choice, applied to `request` (defaults before the
// gateway exists).
void apply(QNetworkRequest& request);
} // namespace GatewayNetwork
