/*
 * Builds the page that lists a course's students: app bar on top, then a paged list fed by the
 * shared cubit's controller and drawn by a StudentItem delegate.
 */
#include "presentation/screens/student_enrollments/student_enrollments.h"

#include "core/themes/app_colors.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/student_enrollments/cubit/online_students_cubit.h"
#include "presentation/screens/student_enrollments/widgets/student_item.h"
#include "presentation/shared/page_start.h"

#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;
} // namespace

StudentEnrollments::StudentEnrollments(const QString& courseId, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column
        = startPage(this, QStringLiteral("studentEnrollments"), AppColors::lightGreybackgound(),
                    new AppBarWidget(QStringLiteral("طلاب المحتوي"), false, this));

    // The page is the controller's owner, so the list goes away with it and each opened page
    // starts its own.
    auto* controller = OnlineStudentsCubit::get(this).startList(courseId, this);
    StudentItem::bindRoles(*controller);

    m_delegate = new StudentItem;
    m_list = addPageList(column, controller, m_delegate, QStringLiteral("students"),
                         QStringLiteral("طلاب المحتوي"), kContentWidth, 12);
}
