#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

struct UpdateUserStates : StateBase
{
};
struct UpdateUserInitial : UpdateUserStates
{
};
// A profile update or a picture upload started.
struct UpdateUserLoadingState : UpdateUserStates
{
};
struct UpdateUserSuccessState : UpdateUserStates
{
};
struct UpdateUserErrorState : UpdateUserStates
{
};
// A picture was chosen and its upload has finished, whatever its outcome.
struct UpdateUserProfileSuccess : UpdateUserStates
{
};
// The picker was closed without a choice.
struct UpdateUserProfileError : UpdateUserStates
{
};

class ImagePicker;

// The profile editor's holder: the profile update and the picture upload. It lives as long as the
// application, so a picture chosen on one visit still shows on the next while it is held.
class UpdateDataCubit : public Cubit<UpdateUserStates>
{
    Q_OBJECT
public:
    explicit UpdateDataCubit(QObject* parent = nullptr);

    static UpdateDataCubit& get(const QObject* context) { return holders::of<UpdateDataCubit>(context); }

    // The picture chosen last whose upload has not failed.
    std::optional<QString> pickedImage;

    // Sends the three texts as they are; on success shows the server's message and reloads the
    // current user for the whole application. The editor stays open either way.
    QCoro::Task<void> updateUserData(QString email, QString name, QString phone);
    // Asks for a picture and uploads it at once.
    QCoro::Task<void> getProfileImage();
    // Uploads the held picture; a failed upload lets the picture go, so the server's shows again.
    QCoro::Task<void> updateProfileImage();

private:
    ImagePicker* picker() const;
};
