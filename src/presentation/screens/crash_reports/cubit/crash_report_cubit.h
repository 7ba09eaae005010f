#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "presentation/screens/crash_reports/cubit/crash_report_states.h"

#include <QDateTime>

#include <memory>
#include <optional>

class CrashReporter;

// Crash reports leave only with the user's consent. The first time a report is waiting, the user
// is asked once; the answer is kept in the store and can be changed from the profile menu. With
// consent, waiting reports are sent at start and right after it is given; without it, they are
// deleted and no new ones are written.
class CrashReportCubit : public Cubit<CrashReportStates>
{
    Q_OBJECT
public:
    explicit CrashReportCubit(QObject* parent = nullptr);
    ~CrashReportCubit() override;

    static CrashReportCubit& get(const QObject* context = nullptr)
    {
        return holders::of<CrashReportCubit>(context);
    }

    static inline const QString consentKey = QStringLiteral("crashReportsConsent");
    // The user's answer; nothing while they were never asked.
    static std::optional<bool> consent();

    // At start, once the store is open: tidies the waiting reports, then sends them, asks about
    // them, or deletes them, as the user's answer says.
    void startUp(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The question from the profile menu.
    void askFromSettings();
    // The user's answer.
    void setConsent(bool allowed);
    // The question closed without an answer (asked again after the next crash).
    void dismiss();

    // The reporter of the last sending, while it lasts (tests follow its finished signal).
    CrashReporter* reporter() const { return m_reporter.get(); }

private:
    void sendWaiting();

    std::unique_ptr<CrashReporter> m_reporter;
};
