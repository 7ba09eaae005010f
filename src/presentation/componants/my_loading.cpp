#include "presentation/componants/my_loading.h"

#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/lottie_view.h"

#include <QVBoxLayout>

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
