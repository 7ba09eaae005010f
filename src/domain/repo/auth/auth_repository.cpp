#include "domain/repo/auth/auth_repository.h"

#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"

namespace {

// Runs a conversion of a reply; a reply of the wrong shape counts as a failed call, which every
// caller already handles.
template<class Fn>
auto converted(Fn&& fn) -> std::optional<decltype(fn())>
{
    try {
        return fn();
    } catch (const JsonTypeError&) {
    } catch (const nlohmann::json::exception&) {
    }
    return std::nullopt;
}

const ordered_json& body(const ApiResponse& r)
{
    return r.response->data;
}

bool ok(const ApiResponse& r)
{
    return !r.error && r.response.has_value();
}

// The reply's "data" object (throws when it is not one).
const ordered_json& dataObject(const ApiResponse& r)
{
    const ordered_json& b = json::object(body(r), "reply");
    auto it = b.find("data");
    if (it == b.end())
        throw JsonTypeError("data", "an object");
    return json::object(*it, "data");
}

std::optional<AuthModel> userFromData(const ApiResponse& r)
{
    if (!ok(r))
        return std::nullopt;
    return converted([&] { return AuthModel::fromJson(dataObject(r)); });
}

std::optional<bool> uniqueness(const ApiResponse& r)
{
    if (!ok(r))
        return std::nullopt;
    auto v = converted([&] { return json::flag(dataObject(r), "is_unique"); });
    return v ? *v : std::nullopt;
}

// URL-encoded bodies keep their keys in the order given. (Built outside the awaiting expressions:
// GCC 12 miscompiles braced lists inside coroutines.)
ordered_json form(const char* k1, const QString& v1)
{
    ordered_json o = ordered_json::object();
    o[k1] = v1.toStdString();
    return o;
}

ordered_json form(const char* k1, const QString& v1, const char* k2, const QString& v2, const char* k3,
                  const QString& v3)
{
    ordered_json o = form(k1, v1);
    o[k2] = v2.toStdString();
    o[k3] = v3.toStdString();
    return o;
}

} // namespace

namespace {
LoginResult loginResultOf(const ApiResponse& r)
{
    if (!ok(r))
        return std::monostate {};
    if (r.response->statusCode == 200) {
        if (auto user = userFromData(r))
            return *user;
        return std::monostate {};
    }
    const ordered_json& reply = body(r);
    if (r.response->statusCode < 400 && reply.is_object() && reply.contains("device") && !reply["device"].is_null())
        return *r.response;
    return std::monostate {};
}
} // namespace

QCoro::Task<LoginResult> AuthRepository::login(QString deviceId, QString email, QString mobileToken, QString password)
{
    ordered_json b = form("email", email, "password", password, "mobile_token", mobileToken);
    b["device_id"] = deviceId.toStdString();
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/login"), std::move(b), false, true);
    co_return loginResultOf(r);
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::registerUser(RegisterRequest request)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/register"), request.toJson(), false, true);
    co_return userFromData(r);
}

QCoro::Task<std::optional<QString>> AuthRepository::sendOtp(QString email)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/send-otp"), form("email", email),
                                                          false, true);
    if (!ok(r))
        co_return std::nullopt;
    auto code = converted([&] { return json::text(dataObject(r), "code"); });
    co_return code ? *code : std::nullopt;
}

QCoro::Task<std::optional<bool>> AuthRepository::checkEmailUniqueness(QString email)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/email-uniqueness"),
                                                          form("email", email), false, true);
    co_return uniqueness(r);
}

QCoro::Task<std::optional<bool>> AuthRepository::checkPhoneUniqueness(QString phone)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/phone-uniqueness"),
                                                          form("phone", phone), false, true);
    co_return uniqueness(r);
}

QCoro::Task<std::optional<QString>> AuthRepository::forgetPassword(QString email)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/forget-password"),
                                                          form("email", email), false, true);
    if (!ok(r))
        co_return std::nullopt;
    auto code = converted([&] { return json::text(json::object(body(r), "reply"), "code"); });
    co_return code ? *code : std::nullopt;
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::restPassword(ForgetPassRequest request)
{
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/reset-password"), request.toJson(),
                                                          false, true);
    if (!ok(r))
        co_return std::nullopt;
    co_return converted([&] { return AuthModel::fromJson(body(r)); });
}

QCoro::Task<std::optional<int>> AuthRepository::changProfilePassword(QString oldPassword, QString password,
                                                                     QString passwordConfirmation)
{
    ordered_json b = form("old_password", oldPassword, "password", password, "password_confirmation",
                          passwordConfirmation);
    const ApiResponse r = co_await Utiles::dio().putData(std::move(b), QStringLiteral("auth/password"));
    if (!ok(r))
        co_return std::nullopt;
    co_return r.response->statusCode;
}

QCoro::Task<std::optional<ordered_json>> AuthRepository::updateUserData(QString email, QString name, QString phone)
{
    ordered_json b = form("email", email, "name", name, "phone", phone);
    const ApiResponse r = co_await Utiles::dio().putData(std::move(b), QStringLiteral("auth/profile"));
    if (!ok(r))
        co_return std::nullopt;
    co_return body(r);
}

QCoro::Task<std::optional<ordered_json>> AuthRepository::updateProfileImage(QString filePath)
{
    ordered_json b = ordered_json::object();
    b["profile"] = DioService::file(filePath);
    const ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/profile-image"), b, true, true);
    if (!ok(r))
        co_return std::nullopt;
    co_return body(r);
}

QCoro::Task<std::optional<AuthModel>> AuthRepository::getUserData()
{
    const ApiResponse r = co_await Utiles::dio().getData(QStringLiteral("auth/user-data"));
    co_return userFromData(r);
}

QCoro::Task<std::optional<ApiResponse>> AuthRepository::logout()
{
    ApiResponse r = co_await Utiles::dio().postData(QStringLiteral("auth/logout"), nullptr, false, true);
    if (r.error)
        co_return std::nullopt;
    co_return r;
}

QCoro::Task<std::optional<int>> AuthRepository::deleteUser()
{
    const ApiResponse r = co_await Utiles::dio().deleteData(QStringLiteral("auth/delete-account"));
    if (!ok(r))
        co_return std::nullopt;
    co_return r.response->statusCode;
}
