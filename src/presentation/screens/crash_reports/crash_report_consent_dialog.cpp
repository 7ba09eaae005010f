/*
 * Fills a prompt with the consent question, a note on what a report contains and, unless a crash
 * raised it, the choice stored at the moment. `question.afterCrash` picks the title and decides on
 * that last line. The two buttons and Esc only pass the answer to the cubit, which does the
 * storing, sending and deleting.
 */
#include "presentation/screens/crash_reports/crash_report_consent_dialog.h"

#include "core/themes/app_colors.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/crash_reports/cubit/crash_report_cubit.h"

#include <QVBoxLayout>

CrashReportConsentDialog::CrashReportConsentDialog(CrashReportCubit& cubit,
                                                   const CrashReportConsentState& question, QWidget* parent)
    : PromptDialog(route, QStringLiteral("bug_report"),
                   question.afterCrash ? QStringLiteral("أُغلق البرنامج بشكل غير متوقع")
                                       : QStringLiteral("تقارير الأعطال"),
                   parent)
{
    auto* ask
        = CustomText::styled(QStringLiteral("هل تسمح بإرسال تقارير الأعطال إلى أكاديمية دارفل لنعرف سببها "
                                            "ونصلحه؟"),
                             16, 500, AppColors::black(), this);
    ask->setObjectName(QStringLiteral("crashConsentQuestion"));
    ask->setWordWrap(true);
    body()->addWidget(ask);

    auto* what
        = CustomText::styled(QStringLiteral("يذكر التقرير موضع العطل في البرنامج وإصداره ونظام التشغيل فقط، "
                                            "ولا يحمل اسمك ولا ملفاتك ولا مسارات مجلداتك. يمكنك تغيير "
                                            "اختيارك في أي وقت من الملف الشخصي."),
                             14, 400, AppColors::greyShade(700), this);
    what->setObjectName(QStringLiteral("crashConsentDetails"));
    what->setWordWrap(true);
    body()->addWidget(what);

    // `startUp` sets `afterCrash` only when no answer is stored, so after a crash there would be
    // no earlier choice to show.
    if (!question.afterCrash) {
        const std::optional<bool> current = CrashReportCubit::consent();
        // The empty case has to be tested first, since reading `*current` without a value is
        // undefined. A stored false is a real answer and gives the last text, not the first.
        const QString choice = !current ? QStringLiteral("لم تختر بعد.")
            : *current ? QStringLiteral("اختيارك الحالي: إرسال التقارير.")
                       : QStringLiteral("اختيارك الحالي: عدم الإرسال.");
        auto* now = CustomText::styled(choice, 14, 600, AppColors::primiry(), this);
        now->setObjectName(QStringLiteral("crashConsentCurrent"));
        body()->addWidget(now);
    }

    // The actions hold the cubit by reference, so it has to outlive the dialog.
    addAction(QStringLiteral("crashConsentAllow"), QStringLiteral("إرسال التقارير"), ActionStyle::primary,
              [&cubit] { cubit.setConsent(true); });
    addAction(QStringLiteral("crashConsentDeny"), QStringLiteral("عدم الإرسال"), ActionStyle::secondary,
              [&cubit] { cubit.setConsent(false); });
    setEscapeAction([&cubit] { cubit.dismiss(); });
}
