/*
 * Puts one loading animation on the navigator as an overlay and takes it off again. show, dismis
 * and the routesChanged handler share two static values, isShowing and the content pointer, and
 * change them together. The calls therefore act on one overlay for the whole program.
 */
#include "presentation/componants/my_loading.h"

#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/lottie_view.h"

#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace {
// The overlay's content while its route is up.
QPointer<QWidget>& current()
{
    static QPointer<QWidget> content;
    return content;
}
} // namespace

void MyLoading::show()
{
    if (isShowing)
        return;
    auto* nav = dynamic_cast<WidgetNavigator*>(Utiles::navigatorKey().currentState());
    if (!nav)
        return;
    WidgetNavigator::ModalOptions options;
    options.barrierDismissible = false;
    options.refusesBack = true;
    // Built after the navigator check, so an early return leaves no widget without an owner.
    QWidget* content = loadingWidget();
    nav->pushModal(Dialogs::loading, content, WidgetNavigator::Kind::overlay, options);
    current() = content;
    isShowing = true;
    // The flag follows the route: whoever removes it (a reset to another page), the next show()
    // opens a new overlay.
    QObject::connect(nav, &WidgetNavigator::routesChanged, content, [nav, content] {
        // The connection ends when its content is destroyed. Until then, comparing with current()
        // keeps it from clearing the state of a newer overlay.
        if (current() == content && !nav->hasRoute(content)) {
            current() = nullptr;
            isShowing = false;
        }
    });
}

void MyLoading::dismis()
{
    if (!isShowing)
        return;
    // The state is cleared before the route goes, so a routesChanged raised by the removal no
    // longer matches this content and the handler does nothing.
    QPointer<QWidget> content = std::exchange(current(), nullptr);
    isShowing = false;
    if (auto* nav = dynamic_cast<WidgetNavigator*>(Utiles::navigatorKey().currentState()))
        nav->removeRoute(content);
}

QWidget* MyLoading::loadingWidget()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("loadingWidget"));
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* animation = new LottieView(QStringLiteral(":/assets/json/loading.json"), 150, -1, box);
    animation->setObjectName(QStringLiteral("loadingAnimation"));
    layout->addWidget(animation, 0, Qt::AlignCenter);
    return box;
}
