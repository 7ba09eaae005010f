#include "support/demo_account.h"

#include "client_env.h"
#include "configration.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "domain/repo/general/general_repo.h"

QString registerDevice(const QString& vendorId)
{
    await(Utiles::initData());
    if (!vendorId.isEmpty())
        Utiles::deviceInfo().vendoId = vendorId;
    const std::optional<QString> id = await(GeneralRepo::getId());
    if (!id)
        return {};
    AppConfiguration::setXDevice(*id);
    return *id;
}

QString storedText(const char* key)
{
    const QVariant v = CacheHelper::loadData(QString::fromLatin1(key));
    return v.isValid() ? v.toString() : QStringLiteral("<absent>");
}
