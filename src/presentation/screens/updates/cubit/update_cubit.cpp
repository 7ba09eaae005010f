/*
 * Drives the update flow as a chain of states. A finished check reaches onCheckDone, which picks a
 * release from the updater's items and offers it; updateNow downloads the offered item, and the
 * downloader's signals lead to onVerified or onFailed, which publish the outcome. m_item is the
 * thread through these steps: offer sets it, and the download, the refusal list and the final
 * messages read it. The public actions test the current state first, so a tap that arrives after
 * the state has moved on does nothing.
 */
#include "presentation/screens/updates/cubit/update_cubit.h"

#include "configration.h"
#include "core/utils/clock.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "platform/updater/auto_updater.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Long enough to read that the installer started before the window goes.
constexpr int kQuitDelayMs = 2500;

// The switch has no default label, so a compiler can warn when a new error is added. The network
// case leaves the switch and shares the final return, which also serves as the answer for a value
// outside the enumeration.
QString failureText(UpdateDownloader::Error error)
{
    using Error = UpdateDownloader::Error;
    switch (error) {
    case Error::signatureInvalid:
        return QStringLiteral("توقيع التحديث غير صحيح، فقد يكون الملف عُدّل بعد نشره. حُذف الملف ولن يُثبَّت.");
    case Error::signatureMissing:
        return QStringLiteral("هذا التحديث غير موقّع، لذلك لن يُنزَّل ولن يُثبَّت.");
    case Error::noTrustedKey:
        return QStringLiteral("لا تملك هذه النسخة من البرنامج مفتاحاً للتحقق من هذا التحديث، لذلك لن يُثبَّت.");
    case Error::refusedAddress:
        return QStringLiteral("رُفض التحديث لأنه يأتي من عنوان غير موثوق.");
    case Error::sizeMismatch:
        return QStringLiteral("حجم ملف التحديث لا يطابق المعلن عنه، لذلك حُذف ولن يُثبَّت.");
    case Error::server:
        return QStringLiteral("تعذّر تنزيل التحديث من الخادم. حاول مرة أخرى لاحقاً.");
    case Error::disk:
        return QStringLiteral("تعذّر حفظ ملف التحديث على هذا الجهاز.");
    case Error::network:
        break;
    }
    return QStringLiteral("انقطع الاتصال أثناء تنزيل التحديث. أعد المحاولة ليُستأنف التنزيل من حيث توقف.");
}

// These three can pass with time or a freed disk. The other errors concern the package, its
// address or the key, where the same request would end the same way.
bool canRetry(UpdateDownloader::Error error)
{
    using Error = UpdateDownloader::Error;
    return error == Error::network || error == Error::server || error == Error::disk;
}
} // namespace

UpdateCubit::UpdateCubit(QObject* parent) : Cubit(std::make_shared<UpdateIdleState>(), parent) { }

UpdateCubit::~UpdateCubit() = default;

QString UpdateCubit::downloadFolder()
{
    // The folder stays the same between attempts, though updateNow creates a new downloader for
    // each one.
    return QDir(AppConfiguration::dataDir()).filePath(QStringLiteral("updates"));
}

// The registration is looked up on each call, so a launcher registered later still takes effect.
// The system launcher is created on first use and lives until the program ends.
UpdateLauncher& UpdateCubit::launcher()
{
    if (locator().isRegistered<UpdateLauncher>())
        return locator().get<UpdateLauncher>();
    static ProcessLauncher system;
    return system;
}

void UpdateCubit::attach(AutoUpdater* updater)
{
    // Without this, the former updater's checks would still reach onCheckDone, which would then
    // read the items of the new one.
    if (m_updater)
        m_updater->disconnect(this);
    m_updater = updater;
    if (!updater)
        return;
    // Found and not found are handled alike, because onCheckDone makes its own choice from the
    // updater's items, with the skipped, postponed and refused versions left out.
    connect(updater, &AutoUpdater::updateFound, this, [this] { onCheckDone(false); });
    connect(updater, &AutoUpdater::noUpdateFound, this, [this] { onCheckDone(false); });
    connect(updater, &AutoUpdater::checkFailed, this, [this] { onCheckDone(true); });
}

QString UpdateCubit::currentVersion() const
{
    return m_updater ? m_updater->currentVersion() : QCoreApplication::applicationVersion();
}

bool UpdateCubit::busy() const
{
    // An open offer is not counted as busy, so the user can start another check from it. A failure
    // or a hand-over counts until it is dismissed.
    return state().is<UpdateDownloadingState>() || state().is<UpdateReadyState>()
        || state().is<UpdateFailedState>();
}

void UpdateCubit::checkForUpdates()
{
    if (busy())
        return;
    if (!m_updater || m_updater->feedURL().isEmpty()) {
        Utiles::navigatorKey().snack(SnakState::failed, QStringLiteral("تعذّر التحقق من التحديثات."));
        return;
    }
    // Set before the check starts, so that a result arriving at once is already treated as the
    // user's own.
    m_manual = true;
    emit(std::make_shared<UpdateCheckingState>());
    m_updater->checkForUpdatesInBackground();
}

void UpdateCubit::onCheckDone(bool failed)
{
    // Read and cleared in one step, before the early returns, so one request marks one result as
    // manual and the next scheduled check is silent again.
    const bool manual = std::exchange(m_manual, false);
    // An offer, a download or its outcome on the screen is not replaced by a later check.
    if (busy() || (state().is<UpdateAvailableState>() && !manual))
        return;
    if (failed) {
        if (manual) {
            emit(std::make_shared<UpdateIdleState>());
            Utiles::navigatorKey().snack(SnakState::failed,
                                         QStringLiteral("تعذّر التحقق من التحديثات. حاول مرة أخرى لاحقاً."));
        }
        return;
    }
    // The user's own check shows even a skipped or postponed version; only a refused one stays out.
    // The schedule offers nothing up to the skipped version, as a skipped release's predecessors
    // are no news either, and not the version put off in this run.
    QStringList excluded = m_refused;
    // With version 1.2 running and 1.4 skipped, a scheduled check starts from 1.4: 1.3 is not
    // offered, 1.5 is. A manual check starts from 1.2 and can offer 1.4 again. A stored value that
    // is no version, or is older than the running one, leaves the floor alone.
    QString floor = currentVersion();
    if (!manual) {
        excluded << m_postponed;
        const QString skipped = CacheHelper::loadData(skippedVersionKey).toString();
        if (Appcast::isVersion(skipped) && Appcast::compareVersions(skipped, floor) > 0)
            floor = skipped;
    }
    const auto item = Appcast::newestAfter(m_updater->items(), floor, excluded);
    if (item) {
        offer(*item);
        return;
    }
    // A scheduled check without a result changes nothing on the screen.
    if (manual) {
        emit(std::make_shared<UpdateIdleState>());
        Utiles::navigatorKey().snack(
            SnakState::success,
            QStringLiteral("لديك أحدث إصدار من البرنامج (الإصدار %1).").arg(currentVersion()));
    }
}

void UpdateCubit::offer(const AppcastItem& item)
{
    auto next = std::make_shared<UpdateAvailableState>();
    next->item = item;
    next->currentVersion = currentVersion();
    // Stored before the state goes out, so a listener that answers the offer immediately acts on
    // this item.
    m_item = item;
    emit(next);
}

void UpdateCubit::later()
{
    if (!state().is<UpdateAvailableState>())
        return;
    // Kept in memory only, and a single value: postponing another version replaces it, and a
    // restart forgets it.
    m_postponed = m_item.version;
    emit(std::make_shared<UpdateIdleState>());
}

void UpdateCubit::skipThisVersion()
{
    if (!state().is<UpdateAvailableState>())
        return;
    // Saved in the store, so unlike a postponement it outlasts the run. onCheckDone reads it back
    // as the floor of scheduled checks.
    CacheHelper::saveData(skippedVersionKey, m_item.version);
    emit(std::make_shared<UpdateIdleState>());
}

void UpdateCubit::updateNow()
{
    if (!state().is<UpdateAvailableState>() && !state().is<UpdateFailedState>())
        return;
    UpdateDownloader::Settings settings;
    settings.folder = downloadFolder();
    settings.feedUrl = m_updater ? m_updater->feedURL() : QUrl();
    settings.extraHosts = AppConfiguration::updateDownloadHosts();
    settings.publicKey = AppConfiguration::updatePublicKey(settings.feedUrl);
    // Assigning the new downloader destroys the one from an earlier attempt, along with its
    // connections, so no late signal of the old attempt can change the state.
    m_downloader = std::make_unique<UpdateDownloader>(settings);
    UpdateDownloader* downloader = m_downloader.get();
    connect(downloader, &UpdateDownloader::progress, this, [this](qint64 received, qint64 total) {
        auto next = std::make_shared<UpdateDownloadingState>();
        next->item = m_item;
        next->received = received;
        next->total = total;
        emit(next);
    });
    connect(downloader, &UpdateDownloader::verified, this, &UpdateCubit::onVerified);
    connect(downloader, &UpdateDownloader::failed, this,
            [this](UpdateDownloader::Error error, const QString&) { onFailed(error); });
    connect(downloader, &UpdateDownloader::cancelled, this, [this] {
        emit(std::make_shared<UpdateIdleState>());
        Utiles::navigatorKey().snack(
            SnakState::success,
            QStringLiteral("أُوقف تنزيل التحديث، وسيُستأنف من حيث توقف عند طلبه مرة أخرى."));
    });

    // The downloading state goes out before the start. If start reported a failure at once,
    // emitting this afterwards would cover that failure with a download that is not running.
    auto next = std::make_shared<UpdateDownloadingState>();
    next->item = m_item;
    next->total = m_item.length;
    emit(next);
    downloader->start(m_item);
}

void UpdateCubit::cancelDownload()
{
    // The state is left alone here; the downloader's cancelled signal returns it to idle and tells
    // the user.
    if (m_downloader && m_downloader->isRunning())
        m_downloader->cancel();
}

void UpdateCubit::retry()
{
    if (auto* failed = dynamic_cast<const UpdateFailedState*>(&state()); failed && failed->canRetry)
        updateNow();
}

void UpdateCubit::dismiss()
{
    if (state().is<UpdateFailedState>() || state().is<UpdateReadyState>()
        || state().is<UpdateCheckingState>())
        emit(std::make_shared<UpdateIdleState>());
}

void UpdateCubit::onFailed(UpdateDownloader::Error error)
{
    using Error = UpdateDownloader::Error;
    // A package that is not what was signed is not offered again during this run.
    if (error == Error::signatureInvalid || error == Error::signatureMissing || error == Error::sizeMismatch
        || error == Error::refusedAddress || error == Error::noTrustedKey)
        m_refused << m_item.version;
    auto next = std::make_shared<UpdateFailedState>();
    next->item = m_item;
    next->error = error;
    next->message = failureText(error);
    next->canRetry = canRetry(error);
    emit(next);
}

void UpdateCubit::onVerified(const QString& path)
{
    using UpdateHandOver::Action;
    UpdateHandOver::Plan plan = UpdateHandOver::planFor(path, Appcast::currentOs());
    // A plan that only shows the location starts no program. If a program cannot be started, the
    // plan is dropped, so the message and the quit below no longer follow an installer that did
    // not run.
    if (plan.action != Action::showLocation && !launcher().startDetached(plan.program, plan.arguments))
        plan = {};

    auto next = std::make_shared<UpdateReadyState>();
    next->item = m_item;
    next->path = path;
    next->action = plan.action;
    const QString version = m_item.shortVersion;
    switch (plan.action) {
    case Action::runInstaller:
        next->message
            = QStringLiteral("بدأ مثبّت الإصدار %1. سيُغلق البرنامج الآن ليكمل المثبّت عمله.").arg(version);
        break;
    case Action::openInstaller:
        next->message
            = QStringLiteral(
                  "فُتحت حزمة الإصدار %1 في مثبّت الحزم. أكمل التثبيت من هناك، ثم أعد تشغيل البرنامج.")
                  .arg(version);
        break;
    case Action::showLocation:
        next->message = UpdateHandOver::locationMessage(path, version);
        break;
    }
    emit(next);
    // The installer replaces the client's files, which it cannot do while they are in use.
    if (plan.quitAfter)
        Clock::instance().singleShot(kQuitDelayMs, this, [] { QCoreApplication::quit(); });
}
