/*
 * Shows a course's comments by swapping a skeleton for a paged list whose data belongs to the
 * application-wide course holder. The constructor only puts up the skeleton and queues reload(),
 * which has the holder make a new paging controller, binds the delegate's roles to it and gives it
 * to the list. The first reload also builds the list with its empty and error views; later ones
 * just change its controller. The holder offers one controller at a time, so m_controller is a
 * guarded pointer that may turn null, and showEvent and the retry button then go through reload()
 * again.
 */
#include "presentation/screens/course_details/widgets/course_comments_tab.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/comment_item_delegate.h"
#include "presentation/shimmers/comment_shimmer.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kSide = 16;
constexpr double kBigIcon = 64;

// A centred column: the big grey icon, then `texts` one under the other.
QVBoxLayout* centredMessage(QWidget* view, const QString& icon)
{
    auto* column = new QVBoxLayout(view);
    ui::setMargins(column, 20);
    ui::setSpacing(column, 10);
    // Shares the free height with the stretch that callers add after their own widgets. Without
    // that closing stretch the message would sink to the bottom.
    column->addStretch(1);
    column->addWidget(new IconView(icon, AppColors::greyShade(400), kBigIcon, view), 0, Qt::AlignHCenter);
    return column;
}

} // namespace

CourseCommentsTab::CourseCommentsTab(QString courseId, QWidget* parent)
    : QWidget(parent), m_courseId(std::move(courseId))
{
    setObjectName(QStringLiteral("courseCommentsTab"));
    m_cubit = &CourseDetailsCubit::get(this);
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, kSide, 12, kSide, 0);
    column->setSpacing(0);
    auto* stackHost = new QWidget(this);
    m_stack = new QStackedLayout(stackHost);
    column->addWidget(stackHost, 1);

    m_waiting = new CommentShimmer(stackHost);
    m_stack->addWidget(m_waiting);

    // The list is asked for once the page that made this tab has been laid out.
    QTimer::singleShot(0, this, &CourseCommentsTab::reload);
}

void CourseCommentsTab::reload()
{
    if (!m_cubit)
        return;
    // The order matters: initComments replaces the holder's controller, so the pointer is read
    // only afterwards, and the roles are bound before the list gets the controller, so that its
    // rows have their data from the start.
    m_cubit->initComments(m_courseId);
    m_controller = m_cubit->commentsController;
    if (!m_controller)
        return;
    CommentItemDelegate::bindRoles(*m_controller);
    if (!m_list) {
        m_delegate = new CommentItemDelegate;
        m_list = new PagedListView(m_controller, m_delegate, this);
        m_list->setObjectName(QStringLiteral("commentsList"));
        m_list->listView()->setObjectName(QStringLiteral("commentsListView"));
        // Said when the list takes the focus, before its first row.
        m_list->listView()->setAccessibleName(QStringLiteral("التعليقات"));
        m_list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A second skeleton besides m_waiting: that one covers the time before the list exists,
        // this one the loading of the first page inside the list.
        m_list->setFirstPageLoadingView(new CommentShimmer);
        m_list->setFirstPageErrorView(makeErrorView());
        m_list->setNoItemsView(makeEmptyView());
        m_stack->addWidget(m_list);
    } else {
        m_list->setController(m_controller);
    }
    m_stack->setCurrentWidget(m_list);
    // Set only once a list is in place. Until then showEvent leaves the loading to the call queued
    // by the constructor, so the first page is not asked for twice.
    m_ready = true;
}

void CourseCommentsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Another comments tab made since (another course's page) took the holder's list, and with it
    // this one's: back here, the list is asked for again.
    if (m_ready && !m_controller)
        QTimer::singleShot(0, this, [this] {
            // Tested again when the timer fires, because another reload may have brought a
            // controller meanwhile, and a further one would throw its pages away.
            if (!m_controller)
                reload();
        });
}

QWidget* CourseCommentsTab::makeEmptyView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("commentsEmptyView"));
    QVBoxLayout* column = centredMessage(view, QStringLiteral("chat_bubble"));
    auto* title = CustomText::centred(QStringLiteral("لا توجد تعليقات بعد"), 18, 600,
                                      AppColors::greyShade(700), view);
    title->setObjectName(QStringLiteral("commentsEmptyTitle"));
    column->addWidget(title);
    auto* hint = CustomText::centred(QStringLiteral("كن أول من يضع تعليقاً على هذه الدورة"), 14, 400,
                                     AppColors::greyShade(600), view);
    hint->setObjectName(QStringLiteral("commentsEmptyHint"));
    column->addWidget(hint);
    column->addStretch(1);
    return view;
}

QWidget* CourseCommentsTab::makeErrorView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("commentsErrorView"));
    QVBoxLayout* column = centredMessage(view, QStringLiteral("error_outline"));
    auto* title = CustomText::centred(QStringLiteral("حدث خطأ في تحميل التعليقات"), 18, 600,
                                      AppColors::greyShade(700), view);
    title->setObjectName(QStringLiteral("commentsErrorTitle"));
    column->addWidget(title);
    ui::addSpace(column, 6);
    m_retry = new DefaultButton(
        QStringLiteral("إعادة المحاولة"),
        [this] {
            // A controller that is still alive is restarted in place. Once it is gone there is
            // nothing to refresh, and a new one has to come from the holder.
            if (m_controller)
                m_controller->refresh();
            else
                reload();
        },
        view);
    m_retry->setObjectName(QStringLiteral("commentsRetry"));
    m_retry->setLabelColor(AppColors::white());
    m_retry->setButtonWidth(200);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}
