/*
 * Lays out the home page as one scrolling column of sections and keeps it fresh from the shared
 * HomePageCubit. The first load, the refresh keys and the pull gesture all go through `refresh`,
 * whose result comes back as state changes handled in `onState`. The event filter watches both the
 * viewport and the content, turns drags and over-scroll into a pull distance and gives it to
 * `pullMoved`, which decides whether to refresh. The section headers open other pages through
 * `push`.
 */
#include "presentation/screens/home/home_page.h"

#include "core/routes/navigator.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/my_custom_scroll_behavior.h"
#include "presentation/app/ui_scale.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/home/widgets/banners_slider.h"
#include "presentation/screens/home/widgets/home_section_header.h"
#include "presentation/screens/home/widgets/instructors_list.h"
#include "presentation/screens/home/widgets/new_categories_list.h"
#include "presentation/screens/home/widgets/new_courses_list.h"
#include "presentation/screens/home/widgets/special_courses_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {
// Does nothing when there is no current navigator. Routes that take no arguments get an empty
// `std::any`.
void push(const QString& route, std::any args = {})
{
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(route, std::move(args));
}

CoursesScreenArgs modeArgs(const QString& mode)
{
    CoursesScreenArgs args;
    args.mode = mode;
    return args;
}
} // namespace

HomePage::HomePage(QWidget* parent) : QWidget(parent), m_cubit(HomePageCubit::get(parent))
{
    setObjectName(QStringLiteral("homePage"));
    // A benchmark option: report the first loaded home page and quit.
    m_exitWhenLoaded = qEnvironmentVariable("DARVEL_EXIT_WHEN_HOME_LOADED") == QLatin1String("1");

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("homeContent"));
    auto* column = new QVBoxLayout(m_content);
    ui::setMargins(column, 16, 16, 16, 24);
    ui::setSpacing(column, 4);

    // Starts with the banners the cubit already holds, so a page built after an earlier load has
    // them before its own load ends.
    m_slider = new BannersSlider(m_cubit.banners, m_content);
    column->addWidget(m_slider);
    ui::addSpace(column, 8);

    auto* categoriesHeader = new HomeSectionHeader(
        QStringLiteral("التصنيفات"), [] { push(Routes::categoriesScreen); }, m_content);
    categoriesHeader->setObjectName(QStringLiteral("categoriesHeader"));
    column->addWidget(categoriesHeader);
    m_categories = new NewCategoriesList(m_content);
    column->addWidget(m_categories);

    auto* latestHeader = new HomeSectionHeader(
        QStringLiteral("احدث الدورات"),
        [] { push(Routes::coursesScreen, modeArgs(QStringLiteral("latest"))); }, m_content);
    latestHeader->setObjectName(QStringLiteral("latestHeader"));
    column->addWidget(latestHeader);
    m_latest = new NewCoursesList(m_content);
    column->addWidget(m_latest);

    auto* featuredHeader = new HomeSectionHeader(
        QStringLiteral("الدورات المميزة"),
        [] { push(Routes::coursesScreen, modeArgs(QStringLiteral("featured"))); }, m_content);
    featuredHeader->setObjectName(QStringLiteral("featuredHeader"));
    column->addWidget(featuredHeader);
    m_featured = new SpecialCoursesList(m_content);
    column->addWidget(m_featured);

    auto* instructorsHeader = new HomeSectionHeader(
        QStringLiteral("المحاضرين المتميزين"), [] { push(Routes::mentors); }, m_content);
    instructorsHeader->setObjectName(QStringLiteral("instructorsHeader"));
    column->addWidget(instructorsHeader);
    m_instructors = new InstructorsList(m_content);
    column->addWidget(m_instructors);
    column->addStretch(1);

    m_scroll->setWidget(m_content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    // The pull gesture is read on the viewport: mouse drags at the top, and the over-scroll of the
    // drag scroller when it has the mouse.
    m_scroll->viewport()->installEventFilter(this);
    MyCustomScrollBehavior::enableOn(m_scroll);
    QScroller* scroller = QScroller::scroller(m_scroll->viewport());
    // Read after `enableOn` and written back as a whole, so the scroller's other settings stay and
    // only the overshoot policy changes.
    QScrollerProperties props = scroller->scrollerProperties();
    // The page can always be pulled down, even when it is shorter than the window.
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    // A press on an empty part of the content reaches the content first and then its parent, the
    // viewport, so the filter can see one mouse event twice. Global positions and `m_pullFired`
    // make the second pass harmless: the distance is the same and a pull that has fired does not
    // fire again.
    m_content->installEventFilter(this);

    for (const QKeySequence& keys : { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) }) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work wherever the focus is in the window, not just inside this page.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (isVisible())
                refresh();
        });
    }

    // Connected before the first load, so that its loading state reaches `onState` too.
    connect(&m_cubit, &CubitBase::changed, this, &HomePage::onState);
    refresh();
}

// Returns without waiting for the load; the task is not kept.
void HomePage::refresh()
{
    m_cubit.initHome();
}

// Runs on every state change, loading and error included. In those two the cubit has not touched
// its banners, so the slider is given the list it had before.
void HomePage::onState()
{
    m_slider->setBanners(m_cubit.banners);
    if (m_exitWhenLoaded && m_cubit.state().is<LoadedHome>()) {
        // Cleared at once, so a later load does not start a second timer.
        m_exitWhenLoaded = false;
        // Leave once the loaded page has been painted and its pictures have arrived.
        auto* poll = new QTimer(qApp);
        // The timer belongs to the application, not the page, so the wait goes on even if the page
        // is destroyed. With two pictures pending, the ticks return early until the count is 0,
        // and the next one prints the line and quits.
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, qApp, [poll] {
            if (ImageCache::instance().pendingCount() > 0)
                return;
            poll->stop();
            std::fprintf(stdout, "home loaded\n");
            // Flushed by hand, since output to a pipe is buffered and a reader would otherwise get
            // the line later.
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        poll->start();
    }
}

// Refreshes at most once per gesture, when the pull reaches the scaled threshold. If that came to
// 80 pixels, moves of 30, 85 and 120 would do nothing, refresh, and be ignored because
// `m_pullFired` is set. The flag is reset by the event filter when the next gesture starts.
void HomePage::pullMoved(double distance)
{
    if (m_pullFired || distance < ui::dpf(pullThreshold))
        return;
    m_pullFired = true;
    refresh();
}

// Focus held by a widget outside this page is left alone.
void HomePage::mousePressEvent(QMouseEvent* event)
{
    // A press that no control took clears the keyboard focus.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    // Worked out anew for each event. A page shorter than the window has a scroll range of zero,
    // so it counts as being at the top.
    const bool atTop = m_scroll->verticalScrollBar()->value() <= m_scroll->verticalScrollBar()->minimum();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == m_content)
            if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
                focused->clearFocus();
        if (me->button() == Qt::LeftButton) {
            // A drag counts as a pull only if it began at the top. One that starts further down
            // and scrolls up to the top does not refresh, however far it goes on.
            m_pulling = atTop;
            m_pullFired = false;
            m_pullStartY = me->globalPosition().y();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The button state is checked as well, so a move without the left button held is not taken
        // for a pull. An upward drag gives a negative distance.
        if (m_pulling && (me->buttons() & Qt::LeftButton) && atTop)
            pullMoved(me->globalPosition().y() - m_pullStartY);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pulling = false;
        break;
    case QEvent::Scroll: {
        // The drag scroller reports how far the page was pulled past its top.
        auto* se = static_cast<QScrollEvent*>(event);
        // A scroller gesture starts its own pull, so the flag is reset here as well as on a press.
        if (se->scrollState() == QScrollEvent::ScrollStarted)
            m_pullFired = false;
        // Past the top the overshoot is negative: -30 becomes a pull of 30. A positive value, past
        // the bottom, is ignored.
        if (atTop && se->overshootDistance().y() < 0)
            pullMoved(-se->overshootDistance().y());
        break;
    }
    default:
        break;
    }
    // The filter only watches: events still go on to their widgets, so clicks and scrolling work
    // as usual.
    return QWidget::eventFilter(watched, event);
}
