#include "presentation/app/platform_prompts.h"

#include "core/routes/route_names.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/screens/crash_reports/crash_report_consent_dialog.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"
#include "presentation/screens/updates/cubit/update_cubit.h"
#include "presentation/screens/updates/update_offer_dialog.h"
#include "presentation/screens/updates/update_progress_dialog.h"

#include <QTimer>

PlatformPrompts::PlatformPrompts(WidgetNavigator* navigator, QObject* parent)
    : QObject(parent), m_navigator(navigator)
{
    // Each change is looked at from the event loop: a holder may change state inside a dialog's
    // own button handler, and the dialog must not be deleted under it.
    auto later = [this] { QTimer::singleShot(0, this, &PlatformPrompts::sync); };
    connect(&UpdateCubit::get(), &CubitBase::changed, this, later);
    connect(&CrashReportCubit::get(), &CubitBase::changed, this, later);
    connect(navigator, &WidgetNavigator::routesChanged, this, later);
    later();
}

bool PlatformPrompts::canOpen() const
{
    // Not over the splash (it replaces itself and would take the dialog with it), nor over
    // another dialog, sheet or the loading overlay.
    return m_navigator && m_navigator->depth() > 0 && !m_navigator->routeNames().contains(Routes::splash)
        && m_navigator->topContent() == m_navigator->topPage();
}

void PlatformPrompts::sync()
{
    if (!m_navigator || m_syncing)
        return;
    m_syncing = true;
    auto close = [](auto& dialog) {
        if (dialog)
            dialog->closeRoute();
        dialog.clear();
    };
    // A dialog the navigation swept away (a reset to another page) is opened again if needed.
    const QStringList routes = m_navigator->routeNames();
    auto forgetIfGone = [&routes](auto& dialog, const QString& route) {
        if (dialog && !routes.contains(route))
            dialog.clear();
    };
    forgetIfGone(m_consent, CrashReportConsentDialog::route);
    forgetIfGone(m_offer, UpdateOfferDialog::route);
    forgetIfGone(m_progress, UpdateProgressDialog::route);

    CrashReportCubit& crash = CrashReportCubit::get();
    const auto* question = dynamic_cast<const CrashReportConsentState*>(&crash.state());
    if (!question)
        close(m_consent);

    UpdateCubit& update = UpdateCubit::get();
    const UpdateStates& state = update.state();
    const auto* offer = dynamic_cast<const UpdateAvailableState*>(&state);
    const bool progress
        = state.is<UpdateDownloadingState>() || state.is<UpdateFailedState>() || state.is<UpdateReadyState>();
    if (!offer)
        close(m_offer);
    if (!progress)
        close(m_progress);

    // One question at a time; the crash question first, as it is about the last run.
    if (question && !m_consent && !m_offer && !m_progress && canOpen()) {
        m_consent = new CrashReportConsentDialog(crash, *question);
        m_consent->open(m_navigator);
    }
    if (offer && !m_offer && !m_consent && canOpen()) {
        m_offer = new UpdateOfferDialog(update, *offer);
        m_offer->open(m_navigator);
    }
    if (progress && !m_progress && !m_consent && canOpen()) {
        m_progress = new UpdateProgressDialog(update);
        m_progress->open(m_navigator);
    }
    m_syncing = false;
}
