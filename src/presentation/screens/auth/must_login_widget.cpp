/*
 * Shows the "sign in first" panel and, through showLoginRequiredBottomSheet(), puts it in a modal
 * sheet. The sheet function hands the sheet to the panel with setSheet(), so that the panel's
 * button can close the sheet before opening the sign-in page. A panel without a sheet skips the
 * closing and just navigates.
 */
#include "presentation/screens/auth/must_login_widget.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/bottom_sheet_surface.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/icon_view.h"

#include <QBoxLayout>

MustLoginWidget::MustLoginWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mustLoginWidget"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 16);
    // Together with the stretch at the end, this centres the contents vertically when the panel is
    // taller than they need.
    column->addStretch(1);
    column->addWidget(new IconView(QStringLiteral("lock"), AppColors::red(), 40, this), 0, Qt::AlignHCenter);
    auto* text = new CustomText(QStringLiteral("يجب تسجيل الدخول للمتابعة"), TextStyleEnum::normal, this);
    text->setObjectName(QStringLiteral("mustLoginText"));
    text->setFontSize(18);
    text->setFontWeight(700);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    m_button = new DefaultButton(
        QStringLiteral("تسجيل الدخول"), [this] { onLogin(); }, this);
    m_button->setObjectName(QStringLiteral("mustLoginButton"));
    m_button->setLabelColor(AppColors::white());
    column->addWidget(m_button);
    column->addStretch(1);
}

void MustLoginWidget::onLogin()
{
    // Found before the sheet is closed, so the push below does not depend on where this panel sits
    // by then.
    WidgetNavigator* nav = WidgetNavigator::of(this);
    if (!nav)
        return;
    // Closing the sheet deletes this panel later, after this call returns.
    if (m_sheet)
        nav->popRoute(m_sheet);
    // Pushed after the pop, so the sign-in page does not open on top of a sheet that is still
    // there.
    nav->pushNamed(Routes::loginSeparate);
}

void showLoginRequiredBottomSheet(QWidget* context)
{
    WidgetNavigator* nav = WidgetNavigator::of(context);
    if (!nav)
        return;
    // Created only once a navigator is known, since the sheet has no parent and would be left
    // without an owner on an early return.
    auto* sheet = new BottomSheetSurface;
    sheet->setObjectName(Dialogs::loginRequiredSheet);
    sheet->setAccessibleName(QStringLiteral("يجب تسجيل الدخول للمتابعة"));
    auto* layout = new QVBoxLayout(sheet);
    ui::setMargins(layout, 0, 10, 0, 10);
    auto* panel = new MustLoginWidget(sheet);
    // Must happen before the sheet is shown; without it the button would open the sign-in page and
    // leave the sheet in place.
    panel->setSheet(sheet);
    layout->addWidget(panel);
    ui::reapply(sheet);
    nav->pushModal(Dialogs::loginRequiredSheet, sheet, WidgetNavigator::Kind::bottomSheet, {});
}
