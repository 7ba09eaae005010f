/*
 * Carries the gateway's network settings over to requests and managers used elsewhere. The free
 * functions look up the registered DioService on each call and store nothing, so changed settings
 * apply from the next call on.
 */
#include "data/sources/api/gateway_network.h"

#include "core/utils/locator.h"
#include "data/sources/api/dio_service.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

void NetworkSettings::applyTo(QNetworkRequest& request) const
{
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, http2Allowed);
    // Without a TLS rule the request keeps whatever configuration it already has.
    if (tls)
        request.setSslConfiguration(*tls);
}

void NetworkSettings::applyTo(QNetworkAccessManager& manager) const
{
    // A manager that never had a proxy set uses the application-wide one, as does DefaultProxy.
    const QNetworkProxy wanted = proxy.value_or(QNetworkProxy(QNetworkProxy::DefaultProxy));
    // A manager that already has the wanted proxy is left alone, which makes this cheap to repeat
    // before each request.
    if (manager.proxy() != wanted)
        manager.setProxy(wanted);
}

namespace GatewayNetwork {

QNetworkAccessManager* manager()
{
    return locator().isRegistered<DioService>() ? locator().get<DioService>().network() : nullptr;
}

NetworkSettings settings()
{
    if (!locator().isRegistered<DioService>())
        return {};
    return locator().get<DioService>().networkSettings();
}

void apply(QNetworkRequest& request)
{
    settings().applyTo(request);
}

void apply(QNetworkAccessManager& manager, QNetworkRequest& request)
{
    // One copy serves both calls, so manager and request get matching settings.
    const NetworkSettings current = settings();
    current.applyTo(manager);
    current.applyTo(request);
}

} // namespace GatewayNetwork
