/*
 * Makes the placeholder that a tab hands to its list for the case of no items.
 */
#include "presentation/screens/mentor_details/widgets/mentor_tab_views.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/screens/auth/icon_view.h"

#include <QVBoxLayout>

namespace mentor_tab_views {

QWidget* emptyView(const QString& objectName, const QString& icon, const QString& title, const QString& hint)
{
    // No parent is set, so the caller must pass the view on to an owner.
    auto* view = new QWidget;
    view->setObjectName(objectName);
    auto* column = new QVBoxLayout(view);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 10);
    column->addStretch(1);
    column->addWidget(new IconView(icon, AppColors::greyShade(400), 64, view), 0, Qt::AlignHCenter);
    // Each tuple holds text, size, weight, grey shade and object name. With objectName
    // "mentorReviewsEmpty" the labels are named "mentorReviewsEmptyTitle" and
    // "mentorReviewsEmptyHint".
    for (const auto& [text, size, weight, shade, name] :
         { std::tuple { title, 18.0, 600, 700, objectName + QStringLiteral("Title") },
           std::tuple { hint, 14.0, 400, 600, objectName + QStringLiteral("Hint") } }) {
        auto* label = CustomText::styled(text, size, weight, AppColors::greyShade(shade), view);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch(1);
    return view;
}

} // namespace mentor_tab_views
