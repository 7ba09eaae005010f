/*
 * Builds the course list screen: a bar with back, title and search above a paged list whose rows
 * are painted by a delegate. The screen creates a CoursesCubit, and the paging controller in it
 * feeds the list. A search goes from the dialog through the screen to the cubit, which restarts
 * that controller. The cubit has to be initialised before the list is built, and it is closed in
 * the destructor while the child widgets still exist.
 */
#include "presentation/screens/courses/courses_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/courses/widgets/course_item_delegate.h"
#include "presentation/screens/courses/widgets/search_courses_dialog.h"
#include "presentation/shared/bar_buttons.h"
#include "presentation/shared/course_item.h"
#include "presentation/shared/open_course.h"
#include "presentation/shimmers/course_shimmer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QString CoursesScreen::screenTitle(const CoursesScreenArgs& args)
{
    // A missing mode counts as "all", as it does in initCoursesScreen, so title and list agree.
    return CoursesCubit::screenTitle(args.title, args.mode.value_or(QStringLiteral("all")));
}

CoursesScreen::CoursesScreen(const CoursesScreenArgs& args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("coursesScreen"));
    // A plain child widget does not fill its background by itself; the palette colour below shows
    // because of this.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::lavender());
    setPalette(pal);

    m_cubit = new CoursesCubit(this);
    holders::provide(this, m_cubit);
    // Creates courseController, which is null until now and is dereferenced further down when the
    // roles are bound.
    m_cubit->initCoursesScreen(args.categoryId, args.mode);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("coursesAppBar"));
    ui::setFixedHeight(bar, 60);
    auto* barRow = new QHBoxLayout(bar);
    ui::setMargins(barRow, 8, 0, 8, 0);
    ui::setSpacing(barRow, 8);
    auto* back = bar_buttons::back(QStringLiteral("coursesBack"), AppColors::black(), bar);
    auto* title = new CustomText(screenTitle(args), TextStyleEnum::normal, bar);
    title->setObjectName(QStringLiteral("coursesTitle"));
    title->setFontSize(18);
    title->setFontWeight(700);
    title->setMaxLines(1);
    auto* search = bar_buttons::icon(QStringLiteral("search"), QStringLiteral("بحث"),
                                     QStringLiteral("coursesSearch"), AppColors::black(), bar);
    connect(search, &QToolButton::clicked, this, &CoursesScreen::openSearch);
    if (args.search)
        QTimer::singleShot(0, this, &CoursesScreen::openSearch);
    barRow->addWidget(back);
    barRow->addWidget(title, 1);
    barRow->addWidget(search);
    column->addWidget(bar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    ui::setMargins(bodyLayout, 16, 0, 16, 0);
    auto* controller = m_cubit->courseController;
    // The delegate paints from these roles, and a row without them stays blank.
    CourseItemDelegate::bindRoles(*controller);
    // Rows are painted; screen readers read the title and then the rest of the row.
    controller->setItemTexts([](const Course& course) { return course.title.value_or(QString()); },
                             &CourseItem::detailsText);
    m_delegate = new CourseItemDelegate;
    m_list = new PagedListView(controller, m_delegate, body);
    m_list->setObjectName(QStringLiteral("coursesList"));
    m_list->listView()->setObjectName(QStringLiteral("coursesListView"));
    m_list->setFirstPageLoadingView(new CourseShimmer);
    // The retry callback may be kept longer than the holder, so it holds a guarded pointer and
    // also tests the controller, which is null after close.
    QPointer<CoursesCubit> cubit = m_cubit;
    m_list->setFirstPageErrorView(new ErrorWidgetWithTryAgain([cubit] {
        if (cubit && cubit->courseController)
            cubit->courseController->refresh();
    }));
    // An empty widget: a list without courses leaves the area blank.
    m_list->setNoItemsView(new QWidget);
    connect(m_list->listView(), &ItemListView::itemActivated, this, [this](const QModelIndex& index) {
        // The controller is read from the holder at each activation and not captured, because
        // initCoursesScreen replaces it and close sets it to null.
        if (auto* controller = m_cubit->courseController; controller && index.isValid())
            openCourseDetails(controller->itemAt(index.row()));
    });
    bodyLayout->addWidget(m_list);
    column->addWidget(body, 1);
}

CoursesScreen::~CoursesScreen()
{
    // The holder is a child of the screen and so still alive here; Qt deletes the children after
    // this body has run.
    m_cubit->close();
}

void CoursesScreen::openSearch()
{
    // Both callbacks can be called after the screen is gone, so they go through this guarded
    // pointer.
    QPointer<CoursesScreen> self(this);
    SearchCoursesDialog::open(
        this, m_searchText,
        [self](const QString& text) {
            // Remembers the text without searching, so the next opening of the dialog starts with
            // it. The second callback remembers it too and then restarts the list.
            if (self)
                self->m_searchText = text;
        },
        [self](const QString& text) {
            if (!self)
                return;
            self->m_searchText = text;
            self->m_cubit->searchCourses(text);
        });
}

void CoursesScreen::mousePressEvent(QMouseEvent* event)
{
    // A press outside any control clears the keyboard focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Clearing the focus does not use up the press; it still gets the default handling.
    QWidget::mousePressEvent(event);
}
