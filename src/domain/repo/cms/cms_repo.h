#pragma once

#include "domain/models/cms/cms_model.h"

#include <QCoro/QCoroTask>

// The academy's content pages ("about", "terms-conditions", ...).
class CmsRepo
{
public:
    // GET "page/<key>", the key as one path segment; nothing when the call failed or the reply has
    // another shape.
    static QCoro::Task<std::optional<CmsModel>> cmsPage(QString key);
};
