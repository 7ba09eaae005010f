/*
 * Runs the profile requests as coroutines and reports their progress as emitted states. Choosing a
 * picture leads straight into its upload, with the path handed over in pickedImage. Each coroutine
 * takes a guard before its first wait and tests it after a wait before touching the holder again.
 */
#include "presentation/screens/update_user_data/cubit/update_data_cubit.h"

#include "core/utils/feedback.h"
#include "core/utils/image_picker.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/auth/auth_repository.h"
#include "domain/repo/read_reply.h"
#include "presentation/layout/cubit/home_layout_cubit.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUpdateData, "academy.profile")

namespace {
// The server always sends a "message" with a success; a reply without one still confirms.
void successSnack(const ordered_json& body)
{
    Utiles::navigatorKey().snack(SnakState::success,
                                 reply::messageOr(body, QStringLiteral("تم حفظ التغييرات")));
}
} // namespace

UpdateDataCubit::UpdateDataCubit(QObject* parent) : Cubit(std::make_shared<UpdateUserInitial>(), parent) { }

// Gives null when no picker is registered; getProfileImage then ends as if nothing had been
// chosen.
ImagePicker* UpdateDataCubit::picker() const
{
    return locator().isRegistered<ImagePicker>() ? &locator().get<ImagePicker>() : nullptr;
}

// The texts are taken by value so that the coroutine keeps its own copies while it is suspended.
QCoro::Task<void> UpdateDataCubit::updateUserData(QString email, QString name, QString phone)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<UpdateUserLoadingState>());
    const std::optional<ordered_json> body = co_await AuthRepository::updateUserData(email, name, phone);
    if (!alive)
        co_return;
    if (!body) {
        emit(std::make_shared<UpdateUserErrorState>());
        co_return;
    }
    successSnack(*body);
    emit(std::make_shared<UpdateUserSuccessState>());
    co_await AppHolders::get<HomeLayoutCubit>().getUserData();
}

QCoro::Task<void> UpdateDataCubit::getProfileImage()
{
    const HolderGuard alive = guard();
    // A plain statement around co_await: GCC 12 miscompiles co_await inside a conditional expression.
    std::optional<QString> chosen;
    if (ImagePicker* source = picker())
        chosen = co_await source->pickImage();
    if (!alive)
        co_return;
    if (!chosen || chosen->isEmpty()) {
        qCDebug(lcUpdateData) << "No image selected";
        emit(std::make_shared<UpdateUserProfileError>());
        co_return;
    }
    // Stored before the upload, which reads the path from this field.
    pickedImage = *chosen;
    co_await updateProfileImage();
    if (!alive)
        co_return;
    // Also reached after a failed upload: the states then run loading, error, and this one last,
    // with pickedImage already empty.
    emit(std::make_shared<UpdateUserProfileSuccess>());
}

QCoro::Task<void> UpdateDataCubit::updateProfileImage()
{
    const HolderGuard alive = guard();
    emit(std::make_shared<UpdateUserLoadingState>());
    const std::optional<ordered_json> body
        = co_await AuthRepository::updateProfileImage(pickedImage.value_or(QString()));
    if (!alive)
        co_return;
    if (!body) {
        // Cleared before the error state goes out, so a listener that redraws on that state no
        // longer finds the picture.
        pickedImage.reset();
        emit(std::make_shared<UpdateUserErrorState>());
        co_return;
    }
    successSnack(*body);
    emit(std::make_shared<UpdateUserSuccessState>());
}
