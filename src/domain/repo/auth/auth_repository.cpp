/*
 * Sends the account requests and narrows each reply to what the caller needs. An operation awaits
 * one call on the service from Utiles::dio() and passes the ApiResponse to a reply helper, which
 * picks out a record, a single field, the body or the status code. Two cases differ: login goes
 * through loginResultOf, which chooses between three outcomes, and logout hands back the response
 * itself. No state is kept here between calls.
 */
#include "domain/repo/auth/auth_repository.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

namespace {

// URL-encoded bodies keep their keys in the order given. (Built outside the awaiting expressions:
// GCC 12 miscompiles braced lists inside coroutines.)
ordered_json form(const char* k1, const QString& v1)
{
    ordered_json o = ordered_json::object();
    // toStdString yields UTF-8, the encoding the JSON library expects of its strings.
    o[k1] = v1.toStdString();
    return o;
}

// Builds on the one-key form so that k1 stays first; a name given twice would overwrite its
// earlier value in place, not add an entry.
ordered_json form(const char* k1, const QString& v1, const char* k2, const QString& v2, const char* k3,
                  const QString& v3)
{
    ordered_json o = form(k1, v1);
    o[k2] = v2.toStdString();
    o[k3] = v3.toStdString();
    return o;
}

LoginResult loginResultOf(const ApiResponse& r)
{
    // Must come first, as everything below dereferences r.response.
    if (!reply::ok(r))
        return std::monostate {};
    // Only a 200 can yield a user; if its "data" cannot be read the result is a failure, and the
    // "device" branch is not tried.
    if (r.response->statusCode == 200) {
        if (auto user = reply::recordAt<AuthModel>(r, "data"))
            return *user;
        return std::monostate {};
    }
    const ordered_json& body = r.response->data;
    // contains has to precede the lookup, since operator[] on a const JSON object must not be
    // given a missing key. A 202 with an object under "device" returns the response; a 202 with
    // "device": null counts as failed.
    if (r.response->statusCode < 400 && body.is_object() && body.contains("device")
        && !body["device"].is_null())
        return *r.response;
    return std::monostate {};
}

// "data" -> "is_unique" of a uniqueness check.
std::optional<bool> uniqueness(const ApiResponse& r)
{
    // A reply without the flag yields nothing rather than false, so a caller can tell a taken
    // value from an unanswered question.
    return reply::read(r, "data", [](const ordered_json& body) {
        return reply::required(json::flag(reply::part(body, "data"), "is_unique"), "is_unique");
    });
}
} // namespace

// The parameters are taken by value because a coroutine keeps its own copies of them in its frame,
// where they survive the suspension at co_await; references could dangle.
QCoro::Task<LoginResult> AuthRepository::login(QString deviceId, QString email, QString mobileToken,
                                               QString password)
{
    ordered_json b = form("email", email, "password", password, "mobile_token", mobileToken);
    b["device_id"] = deviceId.toStdString();
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::authLogin, std::move(b), { .loading = true });
    co_return loginResultOf(r);
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::registerUser(RegisterRequest request)
{
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::authRegister, request.toJson(), { .loading = true });
    co_return reply::recordAt<AuthModel>(r, "data");
}

QCoro::Task<std::optional<QString>> AuthRepository::sendOtp(QString email)
{
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::authSendOtp, form("email", email), { .loading = true });
    co_return reply::read(r, "data", [](const ordered_json& body) {
        return reply::required(json::text(reply::part(body, "data"), "code"), "code");
    });
}

QCoro::Task<std::optional<bool>> AuthRepository::checkEmailUniqueness(QString email)
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::authEmailUniqueness,
                                                          form("email", email), { .loading = true });
    co_return uniqueness(r);
}

QCoro::Task<std::optional<bool>> AuthRepository::checkPhoneUniqueness(QString phone)
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::authPhoneUniqueness,
                                                          form("phone", phone), { .loading = true });
    co_return uniqueness(r);
}

QCoro::Task<std::optional<QString>> AuthRepository::forgetPassword(QString email)
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::authForgetPassword, form("email", email),
                                                          { .loading = true });
    // The code sits at the top level here, not below "data" as in sendOtp.
    co_return reply::read(r, "forget-password body", [](const ordered_json& body) {
        return reply::required(json::text(body, "code"), "code");
    });
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::restPassword(ForgetPassRequest request)
{
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::authResetPassword, request.toJson(),
                                                          { .loading = true });
    // record takes the whole body as the user, where the other account reads go through recordAt
    // with "data".
    co_return reply::record<AuthModel>(r, "reset-password body");
}

QCoro::Task<std::optional<int>> AuthRepository::changProfilePassword(QString oldPassword, QString password,
                                                                     QString passwordConfirmation)
{
    ordered_json b = form("old_password", oldPassword, "password", password, "password_confirmation",
                          passwordConfirmation);
    const ApiResponse r = co_await Utiles::dio().putData(EndPoints::authPassword, std::move(b));
    // The reply body is not read; the caller judges the outcome by the code.
    co_return reply::statusCode(r);
}

QCoro::Task<std::optional<ordered_json>> AuthRepository::updateUserData(QString email, QString name,
                                                                        QString phone)
{
    ordered_json b = form("email", email, "name", name, "phone", phone);
    const ApiResponse r = co_await Utiles::dio().putData(EndPoints::authProfile, std::move(b));
    co_return reply::body(r);
}

QCoro::Task<std::optional<ordered_json>> AuthRepository::updateProfileImage(QString filePath)
{
    ordered_json b = ordered_json::object();
    b["profile"] = DioService::file(filePath);
    const ApiResponse r = co_await Utiles::dio().postData(EndPoints::authProfileImage, std::move(b),
                                                          { .multipart = true, .loading = true });
    co_return reply::body(r);
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::getUserData()
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::authUserData);
    co_return reply::recordAt<AuthModel>(r, "data");
}

QCoro::Task<std::optional<ApiResponse>> AuthRepository::logout()
{
    ApiResponse r = co_await Utiles::dio().postData(EndPoints::authLogout, nullptr, { .loading = true });
    if (!reply::ok(r))
        co_return std::nullopt;
    co_return r;
}

QCoro::Task<std::optional<int>> AuthRepository::deleteUser()
{
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::authDeleteAccount);
    co_return reply::statusCode(r);
}
