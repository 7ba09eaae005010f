/*
 * Makes the tool buttons that sit in page bars. back() builds on icon(), adding an arrow chosen by
 * layout direction and a click that pops the current route.
 */
#include "presentation/shared/bar_buttons.h"

#include "core/routes/navigator.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/icon_button.h"

#include <QGuiApplication>
#include <QToolButton>

namespace bar_buttons {

QToolButton* icon(const QString& icon, const QString& name, const QString& objectName, const QColor& color,
                  QWidget* parent)
{
    auto* button = new IconButton(name, parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcons::icon(icon, color));
    ui::setFixedSize(button, 44, 44);
    // setIconSize takes plain pixels, so the size is computed again at each scale change. With the
    // button as context, the connection ends when it is destroyed.
    auto sizeIcon = [button] { button->setIconSize(QSize(ui::dp(24), ui::dp(24))); };
    sizeIcon();
    QObject::connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, button, sizeIcon);
    return button;
}

QString backIconName(const QWidget* parent)
{
    // One right-to-left setting is enough: a left-to-right parent in a right-to-left application
    // still gets arrow_forward. The parent must not be null.
    const bool rtl = parent->layoutDirection() == Qt::RightToLeft
        || QGuiApplication::layoutDirection() == Qt::RightToLeft;
    return rtl ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back");
}

QToolButton* back(const QString& objectName, const QColor& color, QWidget* parent)
{
    QToolButton* button = icon(backIconName(parent), QStringLiteral("رجوع"), objectName, color, parent);
    QObject::connect(button, &QToolButton::clicked, button, [] {
        // The navigator is looked up at each click; without a current state the click does
        // nothing.
        if (auto* nav = Utiles::navigatorKey().currentState())
            nav->pop();
    });
    return button;
}

} // namespace bar_buttons
