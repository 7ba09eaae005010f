/*
 * Keeps the user record and the tab controller in use, and emits a state after a load or a tab
 * change. getUserData suspends while the repository answers and stores the record before emitting,
 * so listeners can read userModel at once.
 */
#include "presentation/layout/cubit/home_layout_cubit.h"

#include "core/utils/utiles.h"
#include "domain/repo/auth/auth_repository.h"

HomeLayoutCubit::HomeLayoutCubit(QObject* parent) : Cubit(std::make_shared<HomeLayoutInitial>(), parent) { }

void HomeLayoutCubit::setTabController(TabController* controller)
{
    tabController = controller;
}

QCoro::Task<void> HomeLayoutCubit::getUserData()
{
    if (Utiles::userToken.isEmpty())
        co_return;
    // Taken before the suspension, because this object may be gone when the coroutine resumes.
    const HolderGuard alive = guard();
    const QString token = Utiles::userToken;
    std::optional<AuthModel> user = co_await AuthRepository::getUserData();
    // A reply for a sign-in that has since ended (or changed) is not this user's any more.
    if (!alive || Utiles::userToken != token)
        co_return;
    if (!user) {
        emit(std::make_shared<HomeLayoutGetUserDataErrorState>());
        co_return;
    }
    userModel = std::move(*user);
    emit(std::make_shared<HomeLayoutGetUserDataSuccessState>());
}

void HomeLayoutCubit::changeTab(int index)
{
    if (tabController)
        tabController->animateTo(index);
    // Emitted even without a controller.
    emit(std::make_shared<HomeLayoutChangeScreenState>());
}

int HomeLayoutCubit::currentTab() const
{
    return tabController ? tabController->index() : 0;
}
