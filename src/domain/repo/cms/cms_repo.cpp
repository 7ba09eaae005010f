#include "domain/repo/cms/cms_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_record.h"

Q_LOGGING_CATEGORY(lcCmsRepo, "academy.repo.cms")

QCoro::Task<std::optional<CmsModel>> CmsRepo::cmsPage(QString key)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::cmsPage(key));
    co_return readRecord<CmsModel>(r, "page body", lcCmsRepo());
}
