#pragma once

#include "presentation/componants/prompt_dialog.h"

class CrashReportCubit;
struct CrashReportConsentState;

// Asks whether crash reports may be sent: once after a crash left reports waiting, or from the
// profile menu, where it also says what was chosen before. "إرسال التقارير" or "عدم الإرسال";
// Esc leaves the choice as it was.
class CrashReportConsentDialog : public PromptDialog
{
    Q_OBJECT
public:
    static inline const QString route = QStringLiteral("crashReportConsentDialog");

    CrashReportConsentDialog(CrashReportCubit& cubit, const CrashReportConsentState& question,
                             QWidget* parent = nullptr);
};
