/*
 * Builds a two-button prompt as a plain widget and shows it as a modal route of the window's
 * navigator. open() is the way in: it makes a parentless instance and pushes it, and from then on
 * both buttons act through the navigator instead of hiding or deleting the widget. Checkout
 * replaces the whole route stack, while the other button pops just this dialog's route. The dialog
 * knows nothing of the course that was added.
 */
#include "presentation/screens/course_details/widgets/cart_added_dialog.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/screens/auth/text_link_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kRadius = 12;
// Handed to the layout route as its argument, so it has to match the cart's place among that
// layout's tabs.
constexpr int kCartTab = 1;
} // namespace

CartAddedDialog::CartAddedDialog(QWidget* parent) : QWidget(parent)
{
    setObjectName(Dialogs::cartAddedDialog);
    const QString title = QStringLiteral("تمت الإضافة للسلة");
    const QString message = QStringLiteral("هل تريد إتمام عملية الشراء الآن أم المتابعة؟");
    setAccessibleName(title);
    setAccessibleDescription(message);
    ui::setMinimumWidth(this, 300);
    ui::setMaximumWidth(this, 480);

    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 24, 24, 24, 16);
    ui::setSpacing(column, 12);
    auto* heading = CustomText::styled(title, 18, 700, AppColors::greyShade(900));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    auto* text = CustomText::styled(message, 14, 400, AppColors::greyShade(700));
    text->setObjectName(QStringLiteral("dialogMessage"));
    column->addWidget(text);
    ui::addSpace(column, 8);

    auto* actions = new QHBoxLayout;
    ui::setSpacing(actions, 12);
    // A guarded pointer: it turns null once the dialog is destroyed, which the click handler below
    // tests before using it.
    QPointer<CartAddedDialog> self(this);
    m_checkout = new DefaultButton(
        QStringLiteral("اتمام الشراء"),
        [] {
            // The layout on its cart tab, with nothing beneath: no way back to the course.
            if (WidgetNavigator* nav = WidgetNavigator::of())
                nav->pushNamedAndRemoveAll(Routes::layout, kCartTab);
        },
        this);
    m_checkout->setObjectName(QStringLiteral("checkoutButton"));
    m_checkout->setButtonWidth(150);
    m_checkout->setLabelColor(AppColors::white());
    actions->addWidget(m_checkout);
    m_continue = new TextLinkButton(QStringLiteral("متابعة"), this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setTextColor(AppColors::primiry());
    m_continue->setTextFont(15, 700);
    connect(m_continue, &QAbstractButton::clicked, this, [self] {
        if (!self)
            return;
        // The route is looked up by this widget, so a click after the dialog has left the
        // navigator does not pop some other route.
        if (WidgetNavigator* nav = WidgetNavigator::of(self); nav && nav->hasRoute(self))
            nav->popRoute(self);
    });
    actions->addWidget(m_continue);
    actions->addStretch(1);
    column->addLayout(actions);
}

void CartAddedDialog::open()
{
    // The navigator is checked before the dialog is made, so without one no ownerless widget is
    // left behind.
    WidgetNavigator* nav = WidgetNavigator::of();
    if (!nav)
        return;
    WidgetNavigator::ModalOptions options;
    options.barrierDismissible = true;
    nav->pushModal(Dialogs::cartAddedDialog, new CartAddedDialog, WidgetNavigator::Kind::dialog, options);
}

void CartAddedDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), ui::dpf(kRadius), ui::dpf(kRadius));
    p.fillPath(path, AppColors::white());
}
