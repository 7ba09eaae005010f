#pragma once

#include <QObject>
#include <QPointer>

class CrashReportConsentDialog;
class UpdateOfferDialog;
class UpdateProgressDialog;
class WidgetNavigator;

// Puts the questions of the platform services in front of the user when their holders ask for
// them: the crash report consent, the update offer, the download and its outcome. A question
// waits until the splash has gone and no other dialog is open, and comes back if the navigation
// swept it away while its holder still waits for an answer.
class PlatformPrompts : public QObject
{
    Q_OBJECT
public:
    explicit PlatformPrompts(WidgetNavigator* navigator, QObject* parent = nullptr);

    // Opens or closes the dialogs to match the holders' states.
    void sync();

private:
    bool canOpen() const;

    QPointer<WidgetNavigator> m_navigator;
    QPointer<CrashReportConsentDialog> m_consent;
    QPointer<UpdateOfferDialog> m_offer;
    QPointer<UpdateProgressDialog> m_progress;
    bool m_syncing = false;
};
