#pragma once

#include "core/utils/cubit.h"
#include "platform/updater/appcast.h"
#include "platform/updater/update_downloader.h"
#include "platform/updater/update_hand_over.h"

#include <QString>

// The states of the update holder.
struct UpdateStates : StateBase
{
};
// Nothing to show.
struct UpdateIdleState : UpdateStates
{
};
// A check the user asked for is under way.
struct UpdateCheckingState : UpdateStates
{
};
// A newer release is offered to the user.
struct UpdateAvailableState : UpdateStates
{
    AppcastItem item;
    QString currentVersion;
};
// Its package is arriving (`total` is 0 while unknown); at `received == total` it is being checked.
struct UpdateDownloadingState : UpdateStates
{
    AppcastItem item;
    qint64 received = 0;
    qint64 total = 0;
    bool verifying() const { return total > 0 && received >= total; }
};
// The download or its check failed; `message` says why, for the user.
struct UpdateFailedState : UpdateStates
{
    AppcastItem item;
    UpdateDownloader::Error error = UpdateDownloader::Error::network;
    QString message;
    // A new try may succeed (the connection or the disk, not the package itself).
    bool canRetry = false;
};
// The verified package was handed to the system, or its place told to the user.
struct UpdateReadyState : UpdateStates
{
    AppcastItem item;
    QString path;
    UpdateHandOver::Action action = UpdateHandOver::Action::showLocation;
    QString message;
};
