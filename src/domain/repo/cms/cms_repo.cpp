/*
 * Fetches one content page by its key: a single awaited GET whose whole body is read as the
 * record.
 */
#include "domain/repo/cms/cms_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<CmsModel>> CmsRepo::cmsPage(QString key)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::cmsPage(key));
    co_return reply::record<CmsModel>(r, "page body");
}
