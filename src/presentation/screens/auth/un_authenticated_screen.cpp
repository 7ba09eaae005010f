/*
 * Shows a vertically centred request to log in, with a button that opens the sign-in page. The
 * page holds no state of its own: the button looks up the navigator when pressed and pushes the
 * sign-in route on it.
 */
#include "presentation/screens/auth/un_authenticated_screen.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"

#include <QBoxLayout>

UnAuthenticatedScreen::UnAuthenticatedScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("unAuthenticatedScreen"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 30, 0, 30, 0);
    ui::setSpacing(column, 0);
    // This stretch and the equal one at the end share the spare height, which keeps the text and
    // button in the middle.
    column->addStretch(1);
    auto* text = new CustomText(Localization::tr(QStringLiteral("loginFirst")), TextStyleEnum::normal, this);
    text->setObjectName(QStringLiteral("loginFirstText"));
    text->setTextColor(AppColors::primiry());
    text->setFontSize(20);
    text->setFontWeight(500);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    ui::addSpace(column, 16);
    auto* button = new DefaultButton(
        QStringLiteral("سجل دخول"),
        [this] {
            // Looked up at the click, when the page is in place; with no navigator found, nothing
            // happens.
            if (auto* nav = WidgetNavigator::of(this))
                nav->pushNamed(Routes::authScreen);
        },
        this);
    button->setObjectName(QStringLiteral("unAuthLoginButton"));
    button->setLabelColor(AppColors::white());
    column->addWidget(button);
    column->addStretch(1);
}
