/*
 * Puts off building the reviews list until the tab is first shown. The constructor leaves an empty
 * column; showEvent gives the cubit's controller its roles, sets up a list over it with loading,
 * error and empty views, and adds it to that column. Both retries go back through the cubit to
 * refreshReviews.
 */
#include "presentation/screens/mentor_details/widgets/mentor_reviews_tab.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"
#include "presentation/screens/mentor_details/widgets/mentor_tab_views.h"
#include "presentation/screens/mentor_details/widgets/review_card.h"
#include "presentation/shimmers/review_shimmer.h"

#include <QVBoxLayout>

MentorReviewsTab::MentorReviewsTab(MentorDetailsCubit& cubit, QWidget* parent)
    : QWidget(parent), m_cubit(&cubit)
{
    setObjectName(QStringLiteral("mentorReviewsTab"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 16, 16, 16, 0);
}

void MentorReviewsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes again whenever the tab is returned to, so an existing list ends the work
    // here. Without a cubit or controller nothing is built, and the next show event tries again.
    if (m_list || !m_cubit || !m_cubit->reviewsController)
        return;
    auto* controller = m_cubit->reviewsController;
    ReviewCard::bindRoles(*controller);
    m_delegate = new ReviewCard;
    m_list = new PagedListView(controller, m_delegate, this);
    m_list->setObjectName(QStringLiteral("mentorReviewsList"));
    m_list->listView()->setObjectName(QStringLiteral("mentorReviewsListView"));
    m_list->listView()->setAccessibleName(QStringLiteral("التقييمات"));
    m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFirstPageLoadingView(new ReviewShimmer);
    // The retry callbacks capture this guarded pointer instead of the tab or a bare pointer, so a
    // click after the cubit has been destroyed does nothing.
    QPointer<MentorDetailsCubit> cubit = m_cubit;
    auto* error = new ErrorWidgetWithTryAgain([cubit] {
        if (cubit)
            cubit->refreshReviews();
    });
    error->setObjectName(QStringLiteral("mentorReviewsError"));
    m_list->setFirstPageErrorView(error);
    m_list->setNoItemsView(mentor_tab_views::emptyView(
        QStringLiteral("mentorReviewsEmpty"), QStringLiteral("star_border"),
        QStringLiteral("لا توجد تقييمات متاحة"), QStringLiteral("لم يحصل هذا المحاضر على أي تقييمات بعد")));
    m_list->setNextPageRetry(QStringLiteral("خطأ في تحميل المزيد من التقييمات"),
                             QStringLiteral("إعادة المحاولة"), [cubit] {
                                 if (cubit)
                                     cubit->refreshReviews();
                             });
    layout()->addWidget(m_list);
}
