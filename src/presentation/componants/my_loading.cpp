#include "presentation/componants/my_loading.h"

#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/widget_navigator.h"

#include <QLabel>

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
    nav->pushModal(QStringLiteral("loading"), loadingWidget(), WidgetNavigator::Kind::overlay, options);
    isShowing = true;
}

void MyLoading::dismis()
{
    if (!isShowing)
        return;
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pop();
    isShowing = false;
}

QWidget* MyLoading::loadingWidget()
{
    auto* w = new QLabel(QStringLiteral("..."));
    w->setObjectName(QStringLiteral("loadingWidget"));
    return w;
}
