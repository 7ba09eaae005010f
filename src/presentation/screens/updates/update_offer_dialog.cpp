/*
 * Builds the offer's texts once, in the constructor, from the state passed in; the dialog keeps no
 * reference to that state. The buttons only call the cubit, whose next state decides what follows,
 * so nothing here closes the dialog directly. The actions hold the cubit by reference, so it must
 * outlive the dialog.
 */
#include "presentation/screens/updates/update_offer_dialog.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/updates/cubit/update_cubit.h"

#include <QTextBrowser>
#include <QVBoxLayout>

UpdateOfferDialog::UpdateOfferDialog(UpdateCubit& cubit, const UpdateAvailableState& offer, QWidget* parent)
    : PromptDialog(route, QStringLiteral("new_releases"), QStringLiteral("يتوفر إصدار جديد من البرنامج"),
                   parent)
{
    auto* versions = CustomText::styled(QStringLiteral("الإصدار %1 متاح الآن، ولديك الإصدار %2.")
                                            .arg(offer.item.shortVersion, offer.currentVersion),
                                        16, 500, AppColors::greyShade(800), this);
    versions->setObjectName(QStringLiteral("updateVersions"));
    versions->setWordWrap(true);
    body()->addWidget(versions);

    // Notes that come out empty leave out both the heading and the text area.
    const QString notes = Appcast::plainNotes(offer.item.releaseNotes);
    if (!notes.isEmpty()) {
        auto* heading = CustomText::styled(QStringLiteral("ما الجديد في هذا الإصدار"), 15, 700,
                                           AppColors::black(), this);
        body()->addWidget(heading);
        // Read-only text the keyboard can scroll; it is shown as text, never as markup.
        auto* view = new QTextBrowser(this);
        view->setObjectName(QStringLiteral("updateNotes"));
        view->setAccessibleName(QStringLiteral("ملاحظات الإصدار"));
        // A click on a link must not make the browser load it in place of the notes.
        view->setOpenLinks(false);
        // Tab then leaves the notes for the buttons instead of being taken by the text area.
        view->setTabChangesFocus(true);
        view->setFrameShape(QFrame::NoFrame);
        view->setPlainText(notes);
        view->setLayoutDirection(Qt::RightToLeft);
        ui::setFont(view, 15, 400);
        QPalette pal = view->palette();
        pal.setColor(QPalette::Base, AppColors::greyShade(50));
        view->setPalette(pal);
        ui::setFixedHeight(view, 150);
        body()->addWidget(view);
    }

    addAction(QStringLiteral("updateNow"), QStringLiteral("تحديث الآن"), ActionStyle::primary,
              [&cubit] { cubit.updateNow(); });
    addAction(QStringLiteral("updateLater"), QStringLiteral("لاحقاً"), ActionStyle::secondary,
              [&cubit] { cubit.later(); });
    addAction(QStringLiteral("updateSkip"), QStringLiteral("تخطي هذا الإصدار"), ActionStyle::plain,
              [&cubit] { cubit.skipThisVersion(); });
    // Escape postpones the version for this run, exactly as the second button does, so it is not
    // skipped for good.
    setEscapeAction([&cubit] { cubit.later(); });
}
