/*
 * Lays out a title, an explanation and a retry button as one vertically centred column. The retry
 * callback goes straight into the button, so this widget keeps no copy and takes no part in the
 * click; retryButton() gives the owner access to the button afterwards.
 */
#include "presentation/componants/error_widget_with_try_again.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"

#include <QVBoxLayout>

ErrorWidgetWithTryAgain::ErrorWidgetWithTryAgain(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorWidgetWithTryAgain"));
    auto* layout = new QVBoxLayout(this);
    ui::setMargins(layout, 16);
    layout->setSpacing(0);

    // The theme's small headline: 24, regular weight.
    auto* title = new CustomText(QStringLiteral("حدث خطأ في جلب البيانات"));
    title->setObjectName(QStringLiteral("errorTitle"));
    title->setFontSize(24);
    title->setFontWeight(400);
    title->setAlignment(Qt::AlignCenter);

    auto* body = new CustomText(QStringLiteral("لقد حدث خطأ مجهول في التطبيق برجاء المحاولة مره اخري لاحقا"));
    body->setObjectName(QStringLiteral("errorBody"));
    body->setFontSize(14);
    body->setFontWeight(400);
    body->setAlignment(Qt::AlignCenter);

    // onRetry is moved from here, so nothing after this line may use it.
    m_button = new DefaultButton(QStringLiteral("حاول مره اخري"), std::move(onRetry));
    m_button->setObjectName(QStringLiteral("tryAgainButton"));
    m_button->setLabelColor(AppColors::white());
    m_button->setLabelFont(16, 500);
    m_button->setIconName(QStringLiteral("refresh"));
    m_button->setCornerRadius(-1);
    ui::setFixedHeight(m_button, 50);

    // The labels and the button are added without an alignment, so the layout gives them its full
    // width inside the margins; the equal stretches at both ends take up the spare height.
    layout->addStretch(1);
    layout->addWidget(title);
    ui::addSpace(layout, 16);
    layout->addWidget(body);
    ui::addSpace(layout, 48);
    layout->addWidget(m_button);
    layout->addStretch(1);
}
