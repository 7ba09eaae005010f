/*
 * Drives the client's own repositories, services and holders against the demo server, with await
 * turning each coroutine into a blocking call. The helpers work on the process-wide state that
 * ClientEnv prepares, so what one leaves behind, such as the device identifier or the user token,
 * is there for the next.
 */
#include "support/demo_account.h"

#include "client_env.h"
#include "configration.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "data/sources/local/cache_helper.h"
#include "domain/repo/auth/auth_repository.h"
#include "domain/repo/general/general_repo.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "support/demo_server.h"

QString registerDevice(const QString& vendorId)
{
    await(Utiles::initData());
    // Set after initData, so that call cannot overwrite the replacement identifier.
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

bool signUpNewAccount(DemoServer& server, const QString& email, const QString& phone)
{
    // The code has to be requested first, because lastOtp below reads it back from the server.
    if (!await(AuthRepository::sendOtp(email)))
        return false;
    AuthCubit& cubit = AppHolders::get<AuthCubit>();
    cubit.setRegisterData(QStringLiteral("x"), kNewAccountPassword, kNewAccountPassword, email, phone);
    cubit.registerRequest.code = server.lastOtp(email);
    await(cubit.regiser());
    return cubit.state().is<RegisterSuccessState>() && !Utiles::userToken.isEmpty();
}

int transactionsWithStatus(const char* status)
{
    ordered_json query = ordered_json::object();
    query["status"] = status;
    const ApiResponse r = await(Utiles::dio().getData(QStringLiteral("transaction"), std::move(query)));
    // A failed call or a reply without "data" gives -1, so 0 is left to mean an empty list.
    if (!r.response || !r.response->data.is_object() || !r.response->data.contains("data"))
        return -1;
    return int(r.response->data["data"].size());
}

bool enrolWithCode(const QString& code)
{
    ordered_json body = ordered_json::object();
    body["course"] = code.toStdString();
    const ApiResponse r = await(Utiles::dio().postData(QStringLiteral("course-enroll"), std::move(body)));
    // Only status 200 counts; a 201 would give false.
    return !r.error && r.response && r.response->statusCode == 200;
}
