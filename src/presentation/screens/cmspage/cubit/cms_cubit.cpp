/*
 * Fetches a content page by its key, keeps the last one that arrived and publishes the states a
 * view follows.
 */
#include "presentation/screens/cmspage/cubit/cms_cubit.h"

#include "domain/repo/cms/cms_repo.h"

CmsCubit::CmsCubit(QObject* parent) : Cubit(std::make_shared<CmsInitial>(), parent) { }

QCoro::Task<void> CmsCubit::cmsPage(QString key)
{
    // Taken before the wait, so the check after it can stop before members are touched.
    const HolderGuard alive = guard();
    emit(std::make_shared<CmsLoading>());
    const std::optional<CmsModel> page = co_await CmsRepo::cmsPage(std::move(key));
    if (!alive)
        co_return;
    if (page)
        cmsModel = *page;
    emit(std::make_shared<CmsSuccess>());
    if (!page)
        emit(std::make_shared<CmsError>());
}
