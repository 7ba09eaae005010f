/*
 * Builds the course list on the tab's first show event rather than in the constructor, because the
 * cubit has no paging controller until initMentorDetails has run. The list reads its pages from
 * the cubit's coursesController; the retries go back through refreshCourses, and an activated row
 * is looked up in the controller and opened.
 */
#include "presentation/screens/mentor_details/widgets/mentor_courses_tab.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/courses/widgets/course_item_delegate.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"
#include "presentation/screens/mentor_details/widgets/mentor_tab_views.h"
#include "presentation/shared/course_item.h"
#include "presentation/shared/open_course.h"
#include "presentation/shimmers/course_shimmer.h"

#include <QVBoxLayout>

MentorCoursesTab::MentorCoursesTab(MentorDetailsCubit& cubit, QWidget* parent)
    : QWidget(parent), m_cubit(&cubit)
{
    setObjectName(QStringLiteral("mentorCoursesTab"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 16, 16, 16, 0);
}

void MentorCoursesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the tab is picked, so an existing list is kept with its pages
    // and scroll position. Without a controller nothing is built, and the next show event tries
    // again.
    if (m_list || !m_cubit || !m_cubit->coursesController)
        return;
    auto* controller = m_cubit->coursesController;
    CourseItemDelegate::bindRoles(*controller);
    controller->setItemTexts([](const Course& course) { return course.title.value_or(QString()); },
                             &CourseItem::detailsText);
    m_delegate = new CourseItemDelegate;
    m_list = new PagedListView(controller, m_delegate, this);
    m_list->setObjectName(QStringLiteral("mentorCoursesList"));
    m_list->listView()->setObjectName(QStringLiteral("mentorCoursesListView"));
    m_list->listView()->setAccessibleName(QStringLiteral("الدورات"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFirstPageLoadingView(new CourseShimmer);
    // The callbacks hold a guarded pointer of their own, which turns null when the cubit is
    // destroyed, so a late press on retry does nothing.
    QPointer<MentorDetailsCubit> cubit = m_cubit;
    auto* error = new ErrorWidgetWithTryAgain([cubit] {
        if (cubit)
            cubit->refreshCourses();
    });
    error->setObjectName(QStringLiteral("mentorCoursesError"));
    m_list->setFirstPageErrorView(error);
    m_list->setNoItemsView(mentor_tab_views::emptyView(
        QStringLiteral("mentorCoursesEmpty"), QStringLiteral("school"), QStringLiteral("لا توجد دورات متاحة"),
        QStringLiteral("لم يقم هذا المحاضر بإنشاء أي دورات بعد")));
    // After a failed later page this retry reloads the whole list, not just that page.
    m_list->setNextPageRetry(QStringLiteral("خطأ في تحميل المزيد من الدورات"),
                             QStringLiteral("إعادة المحاولة"), [cubit] {
                                 if (cubit)
                                     cubit->refreshCourses();
                             });
    connect(m_list->listView(), &ItemListView::itemActivated, this, [this](const QModelIndex& index) {
        // The controller is looked up anew at each activation, since closing the cubit sets it to
        // null while this tab may still exist.
        if (m_cubit && m_cubit->coursesController && index.isValid())
            openCourseDetails(m_cubit->coursesController->itemAt(index.row()));
    });
    layout()->addWidget(m_list);
}
