#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/cms/cms_model.h"

#include <QCoro/QCoroTask>

struct CmsStates : StateBase
{
};
struct CmsInitial : CmsStates
{
};
struct CmsLoading : CmsStates
{
};
struct CmsSuccess : CmsStates
{
};
struct CmsError : CmsStates
{
};

// The content page shown last (an empty page before the first load), for the content page screen.
class CmsCubit : public Cubit<CmsStates>
{
    Q_OBJECT
public:
    explicit CmsCubit(QObject* parent = nullptr);

    static CmsCubit& get(const QObject* context) { return holders::of<CmsCubit>(context); }

    CmsModel cmsModel;

    // Loading, then success; a failed load follows the success with the error, and keeps the page
    // held before. A successful load replaces the held page before its success is published, so a
    // view rebuilt for it shows the new page.
    QCoro::Task<void> cmsPage(QString key);
};
