#include "presentation/screens/auth/cubit/auth_cubit.h"

#include "configration.h"
#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "domain/repo/auth/auth_repository.h"
#include "presentation/layout/cubit/home_layout_cubit.h"

#include <QLoggingCategory>

// Device identifiers stay out of the default log (QT_LOGGING_RULES turns it on).
Q_LOGGING_CATEGORY(lcAuth, "academy.auth", QtInfoMsg)

namespace {
const QString kMobileToken = QStringLiteral("WINDOWS");

Navigator* navigator()
{
    return Utiles::navigatorKey().currentState();
}

void failedSnack(const QString& text)
{
    Utiles::navigatorKey().snack(SnakState::failed, text);
}
} // namespace

AuthCubit::AuthCubit(QObject* parent) : Cubit(std::make_shared<AuthInitial>(), parent) { }

void AuthCubit::_openNextScreen()
{
    if (!Utiles::pendingEnrollCode.isEmpty()) {
        // The sign-in page stays beneath the enrolment page, so back returns to it.
        if (auto* nav = navigator())
            nav->pushNamed(Routes::linkRolls, EnrollFromLinkArgs { Utiles::pendingEnrollCode });
        Utiles::pendingEnrollCode.clear();
        return;
    }
    if (auto* nav = navigator())
        nav->pushNamedAndRemoveAll(Routes::layout);
}

QCoro::Task<void> AuthCubit::login(QString email, QString password)
{
    const HolderGuard alive = guard();
    LoginResult result
        = co_await AuthRepository::login(AppConfiguration::xDevice(), email, kMobileToken, password);
    if (!alive)
        co_return;
    if (auto* user = std::get_if<AuthModel>(&result)) {
        saveToken(user->token.value_or(QString()), user->device.value_or(QString()));
        emit(std::make_shared<LoginSuccessState>());
        _openNextScreen();
        co_return;
    }
    if (auto* response = std::get_if<HttpResponse>(&result)) {
        // The server answers with the device it holds for this account instead of a user.
        const ordered_json& device = response->data["device"];
        const QString value = device.is_string() ? QString::fromStdString(device.get<std::string>())
                                                 : QString::fromStdString(device.dump());
        CacheHelper::saveData(QStringLiteral("device"), value);
    }
    emit(std::make_shared<LoginErrorState>());
}

void AuthCubit::saveToken(QString token, QString device)
{
    CacheHelper::saveData(QStringLiteral("token"), token);
    CacheHelper::saveData(QStringLiteral("device"), device);
    Utiles::userToken = token;
    Utiles::userDevice = device;
    qCDebug(lcAuth).noquote() << "device = " + device;
}

void AuthCubit::setRegisterData(QString name, QString password, QString passwordConfirmation, QString email,
                                QString phone, std::optional<QString> referral)
{
    registerRequest.name = name;
    registerRequest.password = password;
    registerRequest.passwordConfirmation = passwordConfirmation;
    registerRequest.email = email;
    registerRequest.phone = phone;
    registerRequest.mobileToken = kMobileToken;
    if (referral && !referral->isEmpty())
        registerRequest.referral = referral;
}

QCoro::Task<bool> AuthCubit::validateRegistrationData()
{
    const HolderGuard alive = guard();
    const std::optional<bool> emailUnique
        = co_await AuthRepository::checkEmailUniqueness(registerRequest.email.value_or(QString()));
    if (!alive)
        co_return false;
    if (!emailUnique) {
        failedSnack(QStringLiteral("حدث خطأ في التحقق من البريد الإلكتروني"));
        co_return false;
    }
    if (!*emailUnique) {
        failedSnack(QStringLiteral("البريد الإلكتروني مستخدم بالفعل"));
        co_return false;
    }
    const std::optional<bool> phoneUnique
        = co_await AuthRepository::checkPhoneUniqueness(registerRequest.phone.value_or(QString()));
    if (!alive)
        co_return false;
    if (!phoneUnique) {
        failedSnack(QStringLiteral("حدث خطأ في التحقق من رقم الهاتف"));
        co_return false;
    }
    if (!*phoneUnique) {
        failedSnack(QStringLiteral("رقم الهاتف مستخدم بالفعل"));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> AuthCubit::sendOtp()
{
    const HolderGuard alive = guard();
    // The code is not kept: the user types the one the server sent.
    const std::optional<QString> code
        = co_await AuthRepository::sendOtp(registerRequest.email.value_or(QString()));
    if (!alive)
        co_return;
    if (!code) {
        emit(std::make_shared<SendOtpErrorState>());
        co_return;
    }
    if (auto* nav = navigator())
        nav->pushNamed(Routes::otpScreen);
    emit(std::make_shared<SendOtpSuccessState>());
}

QCoro::Task<void> AuthCubit::regiser()
{
    const HolderGuard alive = guard();
    const std::optional<AuthModel> user = co_await AuthRepository::registerUser(registerRequest);
    if (!alive)
        co_return;
    if (!user) {
        emit(std::make_shared<RegisterErrorState>());
        co_return;
    }
    emit(std::make_shared<RegisterSuccessState>());
    saveToken(user->token.value_or(QString()), user->device.value_or(QString()));
    const bool enrolmentPending = !Utiles::pendingEnrollCode.isEmpty();
    _openNextScreen();
    if (!enrolmentPending)
        registerRequest = RegisterRequest {};
}

QCoro::Task<void> AuthCubit::forgetPassword(QString email)
{
    const HolderGuard alive = guard();
    const std::optional<QString> code = co_await AuthRepository::forgetPassword(email);
    if (!alive)
        co_return;
    if (!code) {
        emit(std::make_shared<ForgotPasswordErrorState>());
        co_return;
    }
    if (auto* nav = navigator())
        nav->pushNamed(Routes::resetPassword);
    emit(std::make_shared<ForgotPasswordSuccessState>());
}

QCoro::Task<void> AuthCubit::restPassword()
{
    const HolderGuard alive = guard();
    const std::optional<AuthModel> result = co_await AuthRepository::restPassword(forgetPassRequest);
    if (!alive)
        co_return;
    if (!result) {
        emit(std::make_shared<ResetPasswordErrorState>());
        co_return;
    }
    if (auto* nav = navigator())
        nav->pushReplacementNamed(Routes::authScreen);
    forgetPassRequest = ForgetPassRequest {};
    emit(std::make_shared<ResetPasswordSuccessState>());
}

QCoro::Task<void> AuthCubit::changePassword(QString oldPassword, QString password,
                                            QString passwordConfirmation)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<ChangePasswordLoadingState>());
    const std::optional<int> status
        = co_await AuthRepository::changProfilePassword(oldPassword, password, passwordConfirmation);
    if (!alive)
        co_return;
    if (!status)
        emit(std::make_shared<ChangePasswordErrorState>());
    else
        emit(std::make_shared<ChangePasswordSuccessState>());
}

namespace {
// Forgets the signed-in user here: the token in memory and in the store, and the user record (views
// read it on their next rebuild; no layout state is published).
void forgetUser()
{
    Utiles::removeToken();
    AppHolders::get<HomeLayoutCubit>().userModel = AuthModel {};
}
} // namespace

QCoro::Task<void> AuthCubit::deleteUser()
{
    const HolderGuard alive = guard();
    const std::optional<int> status = co_await AuthRepository::deleteUser();
    if (!alive || status != 200)
        co_return;
    forgetUser();
    // One fresh layout for a guest, with the sign-in page over it: nothing of the deleted
    // account's pages stays beneath.
    if (auto* nav = navigator()) {
        nav->pushNamedAndRemoveAll(Routes::layout);
        nav->pushNamed(Routes::authScreen);
    }
}

QCoro::Task<void> AuthCubit::logout()
{
    const HolderGuard alive = guard();
    // The request leaves at once, with the token as it is; the sign-out here does not wait for the
    // server, so a server out of reach cannot keep the token on this machine.
    QCoro::Task<std::optional<ApiResponse>> told = AuthRepository::logout();
    forgetUser();
    co_await std::move(told);
    if (!alive)
        co_return;
    if (auto* nav = navigator()) {
        // A server that had already ended the session sent the client to the sign-in page with
        // nothing beneath; that page stays. Otherwise one fresh layout for a guest, as after sign-in.
        if (nav->routeNames() != QStringList { Routes::authScreen })
            nav->pushNamedAndRemoveAll(Routes::layout);
    }
}
