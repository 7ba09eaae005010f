#pragma once

#include "data/sources/api/api_response.h"
#include "domain/models/auth/auth_model.h"
#include "domain/requests/forget_pass_request.h"
#include "domain/requests/register_request.h"

#include <QCoro/QCoroTask>

#include <variant>

// What a sign-in yields: nothing (failed), the user (status 200), or the server's response when it
// answered below 400 with a "device" instead of a user.
using LoginResult = std::variant<std::monostate, AuthModel, HttpResponse>;

// Every account endpoint under "auth/". Operations yield nothing when the call failed (the HTTP
// service has shown why) or when the reply cannot be converted; they never show messages.
class AuthRepository
{
public:
    static QCoro::Task<LoginResult> login(QString deviceId, QString email, QString mobileToken,
                                          QString password);
    // `register` is a reserved word in C++.
    static QCoro::Task<std::optional<AuthModel>> registerUser(RegisterRequest request);
    // The one-time code from "data" -> "code"; nothing also when the reply carries no code.
    static QCoro::Task<std::optional<QString>> sendOtp(QString email);
    // "data" -> "is_unique"; nothing also when the reply carries no such flag.
    static QCoro::Task<std::optional<bool>> checkEmailUniqueness(QString email);
    static QCoro::Task<std::optional<bool>> checkPhoneUniqueness(QString phone);
    // The reply's top-level "code"; nothing also when absent.
    static QCoro::Task<std::optional<QString>> forgetPassword(QString email);
    // The user read from the whole reply body.
    static QCoro::Task<std::optional<AuthModel>> restPassword(ForgetPassRequest request);
    // The HTTP status code.
    static QCoro::Task<std::optional<int>> changProfilePassword(QString oldPassword, QString password,
                                                                QString passwordConfirmation);
    // The whole reply body.
    static QCoro::Task<std::optional<ordered_json>> updateUserData(QString email, QString name,
                                                                   QString phone);
    // Sends the picture at `filePath` as the file part "profile"; the whole reply body.
    static QCoro::Task<std::optional<ordered_json>> updateProfileImage(QString filePath);
    static QCoro::Task<std::optional<AuthModel>> getUserData();
    // The call's response; nothing when it failed.
    static QCoro::Task<std::optional<ApiResponse>> logout();
    // The HTTP status code.
    static QCoro::Task<std::optional<int>> deleteUser();
};
