#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "platform/updater/auto_updater.h"
#include "presentation/screens/updates/cubit/update_states.h"

#include <QPointer>
#include <QStringList>

#include <memory>
class UpdateLauncher;

// Updates the user can see: a newer release found by the updater is offered (unless the user
// skipped that version or a newer one, or put it off during this run), downloaded on request with its
// progress, verified, and handed to the system. A check the user asks for always answers, also when there is
// nothing new or the feed cannot be read.
class UpdateCubit : public Cubit<UpdateStates>
{
    Q_OBJECT
public:
    explicit UpdateCubit(QObject* parent = nullptr);
    ~UpdateCubit() override;

    static UpdateCubit& get(const QObject* context = nullptr) { return holders::of<UpdateCubit>(context); }

    // The store key of the version the user chose to skip.
    static inline const QString skippedVersionKey = QStringLiteral("skippedUpdateVersion");

    // Follows `updater`'s checks from now on.
    void attach(AutoUpdater* updater);
    AutoUpdater* updater() const { return m_updater; }
    // The version this client runs.
    QString currentVersion() const;

    // The user's own check ("check for updates").
    void checkForUpdates();
    // Answers to the offer.
    void updateNow();
    void later();
    void skipThisVersion();
    // During the download.
    void cancelDownload();
    // After a failure or the hand-over.
    void retry();
    void dismiss();

    // The folder packages are downloaded to (inside the data folder, readable by the user only).
    static QString downloadFolder();
    // The launcher the hand-over uses: the registered one (tests), else the system's.
    static UpdateLauncher& launcher();

private:
    void onCheckDone(bool failed);
    void offer(const AppcastItem& item);
    void onVerified(const QString& path);
    void onFailed(UpdateDownloader::Error error);
    bool busy() const;

    QPointer<AutoUpdater> m_updater;
    std::unique_ptr<UpdateDownloader> m_downloader;
    AppcastItem m_item;
    bool m_manual = false;
    // Versions refused in this run (a bad signature) and the one put off with "later".
    QStringList m_refused;
    QString m_postponed;
};
