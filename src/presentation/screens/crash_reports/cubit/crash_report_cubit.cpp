/*
 * Decides what becomes of the crash reports waiting in the data directory, from a stored answer
 * that is yes, no or not given. `startUp` and `setConsent` act on it by sending or deleting;
 * without an answer `startUp` emits the consent state instead, and `setConsent` or `dismiss`
 * returns the holder to idle. Sending goes through `sendWaiting`, which keeps one reporter at a
 * time.
 */
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"

#include "configration.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"
#include "platform/crash/crash_reporter.h"

CrashReportCubit::CrashReportCubit(QObject* parent) : Cubit(std::make_shared<CrashReportIdleState>(), parent)
{ }

// Defined here, where CrashReporter is a complete type, as the `unique_ptr` to it needs for
// deletion.
CrashReportCubit::~CrashReportCubit() = default;

std::optional<bool> CrashReportCubit::consent()
{
    const QVariant stored = CacheHelper::loadData(consentKey);
    // A value of another type, such as the string "true", counts as no answer and is not converted
    // into consent.
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

void CrashReportCubit::startUp(const QDateTime& now)
{
    const QString dataDir = AppConfiguration::dataDir();
    const std::optional<bool> allowed = consent();
    // An empty optional equals neither false nor true, so an unanswered question passes both tests
    // and reaches the consent state at the end.
    if (allowed == false) {
        CrashReporter::deletePendingReports(dataDir);
        return;
    }
    // Tidied before counting, so the user is not asked about reports that the tidying removed.
    CrashReporter::tidyPendingReports(dataDir, now);
    const int waiting = int(CrashReporter::pendingReports(dataDir).size());
    if (waiting == 0)
        return;
    if (allowed == true) {
        sendWaiting();
        return;
    }
    auto ask = std::make_shared<CrashReportConsentState>();
    ask->afterCrash = true;
    ask->waiting = waiting;
    emit(ask);
}

void CrashReportCubit::askFromSettings()
{
    auto ask = std::make_shared<CrashReportConsentState>();
    ask->waiting = int(CrashReporter::pendingReports(AppConfiguration::dataDir()).size());
    emit(ask);
}

void CrashReportCubit::setConsent(bool allowed)
{
    CacheHelper::saveData(consentKey, allowed);
    emit(std::make_shared<CrashReportIdleState>());
    const QString dataDir = AppConfiguration::dataDir();
    if (allowed) {
        // Crashes from now on are reported too, also when the handlers were left out at start.
        CrashReporter::installHandlers(dataDir);
        sendWaiting();
        Utiles::navigatorKey().snack(SnakState::success,
                                     QStringLiteral("سيُرسل البرنامج تقارير الأعطال لمساعدتنا على إصلاحها."));
    } else {
        CrashReporter::deletePendingReports(dataDir);
        Utiles::navigatorKey().snack(SnakState::success,
                                     QStringLiteral("لن يُرسل البرنامج أي تقرير عن الأعطال."));
    }
}

void CrashReportCubit::dismiss()
{
    // After `setConsent` the state is already idle, so a late dismissal emits nothing.
    if (state().is<CrashReportConsentState>())
        emit(std::make_shared<CrashReportIdleState>());
}

void CrashReportCubit::sendWaiting()
{
    // While a sending is under way a second request is dropped, not queued.
    if (m_reporter)
        return;
    m_reporter = std::make_unique<CrashReporter>(AppConfiguration::dataDir(),
                                                 QUrl(AppConfiguration::crashReportEndpoint()));
    // Connected before the sending starts, so an early `finished` is not missed. Releasing the
    // pointer also lets the next `sendWaiting` create a new reporter.
    connect(m_reporter.get(), &CrashReporter::finished, this, [this] {
        // Deleted from the event loop: the reporter is still inside its own signal.
        if (CrashReporter* done = m_reporter.release())
            done->deleteLater();
    });
    m_reporter->sendPendingReports();
}
