#pragma once

#include "presentation/componants/prompt_dialog.h"

struct UpdateAvailableState;
class UpdateCubit;

// The offer of a newer release: its version beside this client's, the release notes from the
// feed, and "تحديث الآن", "لاحقاً" (Esc) or "تخطي هذا الإصدار".
class UpdateOfferDialog : public PromptDialog
{
    Q_OBJECT
public:
    static inline const QString route = QStringLiteral("updateOfferDialog");

    UpdateOfferDialog(UpdateCubit& cubit, const UpdateAvailableState& offer, QWidget* parent = nullptr);
};
