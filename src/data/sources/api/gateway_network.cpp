#include "data/sources/api/gateway_network.h"

#include "core/utils/locator.h"
#include "data/sources/api/dio_service.h"

#include <QNetworkRequest>

namespace {
DioService* gateway()
{
    return locator().isRegistered<DioService>() ? &locator().get<DioService>() : nullptr;
}
} // namespace

namespace GatewayNetwork {

QNetworkAccessManager* manager()
{
    DioService* dio = gateway();
    return dio ? dio->network() : nullptr;
}

void apply(QNetworkRequest& request)
{
    DioService* dio = gateway();
    request.setTransferTimeout(dio ? dio->connectTimeout() : 30000);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, dio ? dio->http2Allowed() : false);
}

} // namespace GatewayNetwork
