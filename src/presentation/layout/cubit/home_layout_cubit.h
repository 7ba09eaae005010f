#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "domain/models/auth/auth_model.h"
#include "presentation/layout/cubit/home_layout_states.h"

#include <QCoro/QCoroTask>
#include <QPointer>

// The current user for the whole interface, and the layout's tab controller so that other screens
// can switch the layout's tab.
class HomeLayoutCubit : public Cubit<HomeLayoutStates>
{
    Q_OBJECT
public:
    explicit HomeLayoutCubit(QObject* parent = nullptr);

    static HomeLayoutCubit& get(const QObject* context) { return holders::of<HomeLayoutCubit>(context); }

    // Empty (every field null) while nobody is signed in.
    AuthModel userModel;
    // Owned by the layout page; null before the first layout page and after it is gone.
    QPointer<TabController> tabController;

    // The layout page hands over its controller, replacing an earlier page's one.
    void setTabController(TabController* controller);

    // Loads the user when a token is held; with an empty token it does nothing at all.
    QCoro::Task<void> getUserData();
    void changeTab(int index);
    // The selected tab, 0 without a controller.
    int currentTab() const;
};
