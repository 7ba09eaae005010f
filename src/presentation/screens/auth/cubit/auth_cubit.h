#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/requests/forget_pass_request.h"
#include "domain/requests/register_request.h"
#include "presentation/screens/auth/cubit/auth_states.h"

#include <QCoro/QCoroTask>

// Every account action: sign-in, the three-step sign-up, password recovery, password change,
// sign-out and account deletion. Keeps the sign-up and reset forms between the screens of a flow.
// Navigation goes through the navigator key and is skipped while there is no navigator.
class AuthCubit : public Cubit<AuthStates>
{
    Q_OBJECT
public:
    explicit AuthCubit(QObject* parent = nullptr);

    static AuthCubit& get(const QObject* context) { return holders::of<AuthCubit>(context); }

    RegisterRequest registerRequest;
    ForgetPassRequest forgetPassRequest;

    QCoro::Task<void> login(QString email, QString password);
    // Keeps the token (protected at rest by the store) and the device, in the store and in memory.
    void saveToken(QString token, QString device);
    // An empty or null referral keeps the one given earlier.
    void setRegisterData(QString name, QString password, QString passwordConfirmation, QString email,
                         QString phone, std::optional<QString> referral = std::nullopt);
    // E-mail, then phone uniqueness; shows its own failure snack and yields false on any problem.
    QCoro::Task<bool> validateRegistrationData();
    QCoro::Task<void> sendOtp();
    QCoro::Task<void> regiser();
    QCoro::Task<void> forgetPassword(QString email);
    QCoro::Task<void> restPassword();
    QCoro::Task<void> changePassword(QString oldPassword, QString password, QString passwordConfirmation);
    // After the server deleted the account (status 200): signed out here, and a fresh layout with
    // the sign-in page over it.
    QCoro::Task<void> deleteUser();
    // Signs out here at once (token and user), tells the server as best effort under the overlay,
    // then leaves one fresh layout for a guest.
    QCoro::Task<void> logout();

private:
    // After a sign-in or sign-up: the pending enrolment page, or the layout alone.
    void _openNextScreen();
};
