#include "presentation/screens/contact_us/cubit/contact_us_cubit.h"

#include "core/routes/navigator.h"
#include "core/utils/feedback.h"
#include "core/utils/localization.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/general/general_repo.h"

ContactUsCubit::ContactUsCubit(QObject* parent) : Cubit(std::make_shared<ContactUsInitial>(), parent) { }

QCoro::Task<void> ContactUsCubit::contactUs(ContactUsDto dto)
{
    const HolderGuard alive = guard();
    const std::optional<int> status = co_await GeneralRepo::contactUs(std::move(dto));
    // A form closed meanwhile is not answered: the pop would close whatever page is on top now.
    if (!alive || status != 201)
        co_return;
    Utiles::navigatorKey().snack(SnakState::success,
                                 tr_(QStringLiteral("شكرا لك سوف يتم التواصل فى اقرب وقت")));
    if (Navigator* nav = Utiles::navigatorKey().currentState())
        nav->pop();
}
