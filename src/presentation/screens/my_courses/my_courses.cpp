/*
 * Shows the user's courses under two tabs, one page of a stack for each. The constructor has the
 * cubit make fresh controllers but leaves the pages empty; showCurrentTab builds a tab's list the
 * first time that tab is shown on a visible screen. From then on takeControllers moves the built
 * lists over whenever the cubit replaces its controllers. Tab 0 is pending and tab 1 completed
 * throughout, in the stack, in m_lists and in m_delegates.
 */
#include "presentation/screens/my_courses/my_courses.h"

#include "core/themes/app_colors.h"
#include "core/utils/tab_controller.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/my_courses/cubit/my_courses_cubit.h"
#include "presentation/screens/my_courses/widgets/modern_course_item_progress.h"
#include "presentation/shimmers/modern_course_shimmer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Shared by the tab bar and the lists, so that their edges line up.
constexpr double kContentWidth = 860;

struct EmptyState
{
    // The icon's name in Latin-1, which emptyView turns into a QString.
    const char* icon;
    QString title;
    QString subtitle;
};

EmptyState emptyStateOf(CourseTabType tab)
{
    if (tab == CourseTabType::pending)
        return { "play_circle_outline", QStringLiteral("لا توجد دورات جارية"),
                 QStringLiteral("ابدأ رحلتك التعليمية الآن") };
    return { "school_outline", QStringLiteral("لا توجد دورات مكتملة"),
             QStringLiteral("ابدأ بإكمال دوراتك الجارية") };
}

// The view of a tab without courses: the icon, the title and the subtitle, centred.
QWidget* emptyView(CourseTabType tab)
{
    const EmptyState state = emptyStateOf(tab);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("myCoursesEmpty"));
    auto* column = new QVBoxLayout(box);
    ui::setSpacing(column, 0);
    auto* icon = new IconView(QString::fromLatin1(state.icon), AppColors::greyShade(400), 80, box);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    auto* title = CustomText::styled(state.title, 18, 600, AppColors::greyShade(600), box);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = CustomText::styled(state.subtitle, 14, 400, AppColors::greyText(), box);
    subtitle->setObjectName(QStringLiteral("emptySubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    // This stretch and the equal one at the end share the spare height, which centres the block
    // vertically.
    column->addStretch(1);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    ui::addSpace(column, 16);
    column->addWidget(title);
    ui::addSpace(column, 8);
    column->addWidget(subtitle);
    column->addStretch(1);
    return box;
}

// Three card placeholders, one under another, while the first page loads.
QWidget* loadingView()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("myCoursesLoading"));
    auto* column = new QVBoxLayout(box);
    ui::setMargins(column, 0);
    ui::setSpacing(column, 0);
    for (int i = 0; i < 3; ++i)
        column->addWidget(new ModernCourseShimmer(box));
    // Takes the height left over, so the placeholders stay together at the top.
    column->addStretch(1);
    return box;
}

// A thin light grey line under the tab bar.
class TabBarLine : public QWidget
{
public:
    explicit TabBarLine(QWidget* parent) : QWidget(parent)
    {
        // One pixel at every interface scale, as it does not go through the ui helpers.
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppColors::lightGrey()); }
};
} // namespace

MyCourses::MyCourses(QWidget* parent) : QWidget(parent), m_cubit(MyCoursesCubit::get(parent))
{
    setObjectName(QStringLiteral("myCourses"));
    m_tabs = new TabController(2, 0, this);
    // Runs on each construction, so a new screen starts its lists from fresh controllers. It also
    // guarantees that controllerOf is not null when buildList asks for one.
    m_cubit.initMyCourses();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QWidget(this);
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(0);
    m_tabBar = new CustomTabBar(m_tabs, { QStringLiteral("مذاكرة"), QStringLiteral("منتهية") }, 0, 16,
                                QMargins(0, 0, 0, 0), head);
    m_tabBar->setObjectName(QStringLiteral("myCoursesTabs"));
    m_tabBar->setColors({ .background = AppColors::white(0),
                          .selected = QColor(),
                          .unselected = AppColors::greyText(),
                          .indicator = QColor() });
    m_tabBar->setSelectedWeight(600);
    m_tabBar->setIndicatorHeight(3);
    headColumn->addWidget(m_tabBar);
    headColumn->addWidget(new TabBarLine(head));
    // The bar spans the lists' width, centred like them.
    ui::setMaximumWidth(head, kContentWidth);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addStretch(1);
    // Against the two side stretches of 1 the head takes nearly the whole width until it meets its
    // maximum, and what is left is split between the sides. At scale 1, a screen 1000 wide gives
    // 860 to the head and 70 to each side, while one of 600 is filled almost completely.
    headRow->addWidget(head, 1000);
    headRow->addStretch(1);
    column->addLayout(headRow);
    ui::addSpace(column, 12);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("myCoursesPages"));
    for (int tab = 0; tab < 2; ++tab) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(tab == 0 ? QStringLiteral("pendingPage") : QStringLiteral("completedPage"));
        // buildList relies on this layout being a QHBoxLayout when it puts the list into the page.
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        // Pages are added in tab order, since the tab's index is used directly as the index in the
        // stack.
        m_pages->addWidget(page);
    }
    column->addWidget(m_pages, 1);

    // The tab controller tells only of a settled change to another tab.
    connect(m_tabs, &TabController::indexChanged, this, [this] {
        // The page is switched first, so listeners to the cubit's state find the new tab already
        // shown.
        showCurrentTab();
        m_cubit.switchToPendingTab();
    });
    connect(&m_cubit, &MyCoursesCubit::controllersChanged, this, &MyCourses::takeControllers);
}

// A list is not built while the screen is hidden, so the first one is made here. On later shows
// the call finds the list and just selects its page.
void MyCourses::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showCurrentTab();
}

void MyCourses::showCurrentTab()
{
    const int tab = m_tabs->index();
    m_pages->setCurrentIndex(tab);
    // Building on demand means that a tab never opened makes no list view.
    if (!m_lists[std::size_t(tab)] && isVisible())
        buildList(tab);
}

// Runs once for a tab, as showCurrentTab calls it only while the tab has no list.
void MyCourses::buildList(int tab)
{
    const auto type = tab == 0 ? CourseTabType::pending : CourseTabType::completed;
    PagingController<CourseWithProgress>* controller = m_cubit.controllerOf(type);
    // The roles are bound before the view exists, so the delegate finds them from the first row it
    // paints.
    ModernCourseItemProgress::bindRoles(*controller);

    QWidget* page = m_pages->widget(tab);
    auto* delegate = new ModernCourseItemProgress;
    auto* list = new PagedListView(controller, delegate, page);
    list->setObjectName(tab == 0 ? QStringLiteral("pendingList") : QStringLiteral("completedList"));
    list->listView()->setObjectName(tab == 0 ? QStringLiteral("pendingListView")
                                             : QStringLiteral("completedListView"));
    // Said when the list takes the focus, before its first row.
    list->listView()->setAccessibleName(tab == 0 ? QStringLiteral("الدورات الجارية")
                                                 : QStringLiteral("الدورات المكتملة"));
    list->listView()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFirstPageLoadingView(loadingView());
    list->setNoItemsView(emptyView(type));
    ui::setMaximumWidth(list, kContentWidth);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    // The same 1 : 1000 : 1 split as for the tab bar, which keeps the list centred under it.
    row->addStretch(1);
    row->addWidget(list, 1000);
    row->addStretch(1);
    // Qt does not show a child by itself when it is created under a parent that is already
    // visible, and this page usually is.
    list->show();

    connect(list->listView(), &ItemListView::itemActivated, this, [this](const QModelIndex& index) {
        m_cubit.openCourse(index.data(ModernCourseItemProgress::idRole).toString());
    });
    connect(delegate, &ListItemDelegate::actionPressed, this,
            [this](const QModelIndex& index, const QString& key) {
                // The delegate reports its actions by key; any other key is ignored here.
                if (key == ModernCourseItemProgress::continueAction)
                    m_cubit.continueCourse(index.data(ModernCourseItemProgress::idRole).toString());
            });
    // Filling this slot marks the tab as built, for showCurrentTab as well as for takeControllers.
    m_lists[std::size_t(tab)] = list;
    m_delegates[std::size_t(tab)] = delegate;
}

void MyCourses::takeControllers()
{
    for (int tab = 0; tab < 2; ++tab) {
        PagedListView* list = m_lists[std::size_t(tab)];
        // A tab not built yet needs nothing: buildList will ask the cubit for the controller that
        // is current by then.
        if (!list)
            continue;
        auto* controller = m_cubit.controllerOf(tab == 0 ? CourseTabType::pending : CourseTabType::completed);
        // Roles belong to a controller, not to the list, so each new one needs them before the
        // list turns to it. The old controller is still alive at this point, because the cubit
        // deletes it only once control is back in the event loop.
        ModernCourseItemProgress::bindRoles(*controller);
        list->setController(controller);
    }
}
