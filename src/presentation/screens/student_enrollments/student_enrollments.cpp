#include "presentation/screens/student_enrollments/student_enrollments.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/my_loading.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/student_enrollments/cubit/online_students_cubit.h"
#include "presentation/screens/student_enrollments/widgets/student_item.h"
#include "presentation/shared/page_start.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;
} // namespace

StudentEnrollments::StudentEnrollments(const QString& courseId, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column
        = startPage(this, QStringLiteral("studentEnrollments"), AppColors::lightGreybackgound(),
                    new AppBarWidget(QStringLiteral("طلاب المحتوي"), false, this));

    auto* controller = OnlineStudentsCubit::get(this).startList(courseId, this);
    StudentItem::bindRoles(*controller);

    auto* body = new QWidget(this);
    auto* centre = new QHBoxLayout(body);
    ui::setMargins(centre, 12, 12, 12, 0);
    centre->addStretch(1);
    m_delegate = new StudentItem;
    m_list = new PagedListView(controller, m_delegate, body);
    m_list->setObjectName(QStringLiteral("studentsList"));
    m_list->listView()->setObjectName(QStringLiteral("studentsListView"));
    m_list->listView()->setAccessibleName(QStringLiteral("طلاب المحتوي"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui::setMaximumWidth(m_list, kContentWidth);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setFirstPageLoadingView(MyLoading::loadingWidget());
    m_list->setNoItemsView(new EmptyWidget);
    centre->addWidget(m_list, 1000);
    centre->addStretch(1);
    column->addWidget(body, 1);
}
