// The my-courses tab of the layout in the real window against the demo server: the two tabs and
// their cards, each list loaded when its tab first shows, the empty states, the error view and its
// retry, a card that opens the course's page and a link that continues at the last lesson opened,
// with the mouse, the keyboard and a screen reader.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "data/sources/local/last_lessons.h"
#include "domain/repo/cart/cart_repo.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/home_layout.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/course_details/course_details_screen.h"
#include "presentation/screens/course_details/widgets/course_content_item.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/my_courses/cubit/my_courses_cubit.h"
#include "presentation/screens/my_courses/my_courses.h"
#include "presentation/screens/my_courses/widgets/modern_course_item_progress.h"
#include "presentation/shimmers/modern_course_shimmer.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

using Status = PagingControllerBase::Status;

// Drives the real window as a signed-in student and checks what the two course lists show, request
// and open. The demo server is started once and serves the whole run, while init and cleanup give
// every test its own client. A test signs in first, then plants a fault on the server if it needs
// one, and only then opens the tab, because opening it already sends the first request. After that
// it waits for a list to settle and reads the cards through the delegate's computed layout, whose
// rectangles also serve as click positions.
class TestMyCoursesTab : public QObject, ScreenFixture
{
    Q_OBJECT

    MyCourses* screen() const { return top() ? top()->findChild<MyCourses*>() : nullptr; }
    MyCoursesCubit& cubit() const { return AppHolders::get<MyCoursesCubit>(); }
    // Dereferences the list, which does not exist until its tab has been shown once, so call this
    // for tab 1 only after switchTo(1).
    ItemListView* view(int tab) const { return screen()->list(tab)->listView(); }

    void newStudent()
    {
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("reader%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(84000000 + students)));
        // Drops the sign-up traffic, so later looks at the request log see only what came after
        // it.
        m_server.clearRequests();
    }

    // The layout on its my-courses tab.
    void openTab(QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, std::any(2), size);
        QVERIFY(screen());
        QVERIFY(screen()->isVisible());
    }

    void switchTo(int tab)
    {
        // Goes through a real click instead of setting the controller, so the tab bar's wiring is
        // tested too. The checks below do not wait: the index must change and the list must exist
        // as soon as the click is handled.
        QTest::mouseClick(screen()->tabBar()->tab(tab), Qt::LeftButton);
        QCOMPARE(screen()->tabController()->index(), tab);
        QVERIFY(screen()->list(tab));
    }

    void waitForRows(int tab)
    {
        // Rows on screen are not enough, because the list goes on to ask for the next page by
        // itself. Waiting for the fetch to end as well keeps row counts and logged requests from
        // changing under the checks.
        QTRY_COMPARE(screen()->list(tab)->shown(), PagedListView::Shown::list);
        QTRY_VERIFY(!screen()->list(tab)->controller()->isFetching());
    }

    // Builds the style option for a row from the view itself. The rectangle is in viewport
    // coordinates and the direction is the view's own, so the layout computed from it is mirrored
    // as on screen and can be clicked on the viewport.
    QStyleOptionViewItem optionOf(int tab, int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view(tab)->viewport());
        option.rect = view(tab)->visualRect(view(tab)->model()->index(row, 0));
        option.direction = view(tab)->layoutDirection();
        option.widget = view(tab);
        return option;
    }

    ModernCourseItemProgress::Card card(int tab, int row) const
    {
        // Asks the delegate for its layout without painting, so texts and rectangles can be
        // compared as values.
        return ModernCourseItemProgress::cardOf(optionOf(tab, row), view(tab)->model()->index(row, 0));
    }

    QString emptyText(int tab, const QString& name) const
    {
        // A label that is missing or hidden gives an empty string, so comparing with the expected
        // text also proves that it is visible.
        auto* text = screen()->list(tab)->findChild<CustomText*>(name);
        return text && text->isVisible() ? text->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    // Runs before every test function and, for a data-driven one, before every data row; cleanup
    // pairs with it even after a failed check.
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void cardsOfEachTabLoadWhenTheTabFirstShows()
    {
        signInStudent();
        openTab();
        QCOMPARE(screen()->tabBar()->tabLabel(0)->text(), QStringLiteral("مذاكرة"));
        QCOMPARE(screen()->tabBar()->tabLabel(1)->text(), QStringLiteral("منتهية"));
        // The weight marks the selected tab, the grey text the other one.
        QCOMPARE(screen()->tabBar()->tabLabel(0)->fontWeight(), 600);
        QCOMPARE(screen()->tabBar()->tabLabel(1)->textColor(), AppColors::greyText());
        waitForRows(0);
        QCOMPARE(view(0)->model()->rowCount(), 2);
        // Two equal tabs across the list's width.
        QCOMPARE(screen()->tabBar()->width(), screen()->list(0)->width());
        QCOMPARE(screen()->tabBar()->tab(0)->width(), screen()->tabBar()->tab(1)->width());
        // The finished courses are not asked for until their tab shows.
        QVERIFY(!screen()->list(1));
        QVERIFY(requestsTo(m_server, "GET", "completed-student-enrollments").empty());

        const ModernCourseItemProgress::Card first = card(0, 0);
        QCOMPARE(first.percent, QStringLiteral("40%"));
        // The ring's fraction is the percentage over one hundred: 40% gives 0.4 here, and the
        // finished course further down gives 1.0 for 100%.
        QCOMPARE(first.ringFraction, 0.4);
        QCOMPARE(first.link, QStringLiteral("اكمل الدورة"));
        const QModelIndex row = view(0)->model()->index(0, 0);
        const QString title = row.data(ModernCourseItemProgress::titleRole).toString();
        QVERIFY(!title.isEmpty());
        // The drawn title may be wrapped and cut short, so its lines are joined, the ellipsis
        // (U+2026) is removed and only the first ten characters are compared with the full title.
        QCOMPARE(first.titleLines.join(QString()).remove(QChar(0x2026)).left(10), title.left(10));
        QVERIFY(!first.instructor.isEmpty());
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(), title);
        // The progress has to be in the description, since the name read out is the title alone.
        QVERIFY(row.data(Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("40%")));
        // Right to left: the picture at the right edge, the ring at the left, the link under the
        // instructor, everything inside the card.
        QVERIFY(first.pictureRect.right() > first.titleRect.right());
        QVERIFY(first.ringRect.left() < first.titleRect.left());
        QVERIFY(first.linkRect.top() >= first.instructorRect.bottom());
        for (const QRect& part :
             { first.pictureRect, first.titleRect, first.instructorRect, first.linkRect, first.ringRect })
            QVERIFY(first.cardRect.contains(part));
        // The expected size goes through ui::dp as well, so the check holds at whatever scale the
        // window uses.
        QCOMPARE(first.pictureRect.size(), QSize(ui::dp(80), ui::dp(80)));
        QVERIFY(first.coverUrl.endsWith(QStringLiteral("uploads/courses/1.png")));
        // The cover arrives after the rows do, hence a wait instead of a plain check.
        QTRY_VERIFY(screen()->delegate(0)->showsCover(first.coverUrl));

        // Must exist before the switch to catch its signal. The count is 1 after the first switch
        // and 2 after the second, although a whole list loads in between: loading pages does not
        // change the cubit's state.
        QSignalSpy states(&cubit(), &CubitBase::changed);
        switchTo(1);
        QCOMPARE(states.count(), 1);
        QVERIFY(cubit().state().is<TabChangedState>());
        waitForRows(1);
        QCOMPARE(card(1, 0).percent, QStringLiteral("100%"));
        QCOMPARE(card(1, 0).ringFraction, 1.0);
        // Page 2 is asked for without any scrolling, and nothing after it.
        QCOMPARE(queriesTo(m_server, "GET", "completed-student-enrollments"),
                 (QStringList { "page=1", "page=2" }));
        // Back to the first tab: it keeps what it loaded.
        m_server.clearRequests();
        // The log was just cleared, so a single pending request after this click would mean that
        // the list had been loaded again.
        switchTo(0);
        QCOMPARE(states.count(), 2);
        QCOMPARE(view(0)->model()->rowCount(), 2);
        QVERIFY(requestsTo(m_server, "GET", "pending-student-enrollments").empty());
    }

    void aNewStudentSeesTheEmptyStates()
    {
        newStudent();
        openTab();
        QTRY_COMPARE(screen()->list(0)->shown(), PagedListView::Shown::noItems);
        // Title, subtitle and icon differ between the tabs, so both are checked in full.
        QCOMPARE(emptyText(0, QStringLiteral("emptyTitle")), QStringLiteral("لا توجد دورات جارية"));
        QCOMPARE(emptyText(0, QStringLiteral("emptySubtitle")), QStringLiteral("ابدأ رحلتك التعليمية الآن"));
        QCOMPARE(screen()->list(0)->findChild<IconView*>(QStringLiteral("emptyIcon"))->iconName(),
                 QStringLiteral("play_circle_outline"));
        switchTo(1);
        QTRY_COMPARE(screen()->list(1)->shown(), PagedListView::Shown::noItems);
        QCOMPARE(emptyText(1, QStringLiteral("emptyTitle")), QStringLiteral("لا توجد دورات مكتملة"));
        QCOMPARE(emptyText(1, QStringLiteral("emptySubtitle")), QStringLiteral("ابدأ بإكمال دوراتك الجارية"));
        QCOMPARE(screen()->list(1)->findChild<IconView*>(QStringLiteral("emptyIcon"))->iconName(),
                 QStringLiteral("school_outline"));
    }

    void placeholdersThenAnErrorWithARetry()
    {
        signInStudent();
        // Puts the string "7" where the second enrolment's course object belongs, which makes the
        // whole page unreadable even though the first enrolment is fine. The 400 ms delay leaves
        // time to look at the placeholders, and with times at 1 the retry gets the real answer.
        m_server.setFault({ { "method", "GET" },
                            { "path", "pending-student-enrollments" },
                            { "times", 1 },
                            { "delay_ms", 400 },
                            { "patch", { { { "pointer", "/data/1/course" }, { "value", "7" } } } } });
        openTab();
        // Three card placeholders while the first page is on its way.
        QCOMPARE(screen()->list(0)->shown(), PagedListView::Shown::firstPageLoading);
        const auto shimmers = screen()->list(0)->findChildren<ModernCourseShimmer*>();
        QCOMPARE(shimmers.size(), 3);
        QVERIFY(shimmers.at(0)->isVisible());
        QVERIFY(shimmers.at(1)->geometry().top() > shimmers.at(0)->geometry().top());
        // A page that cannot be read: the error view, and no snack.
        QTRY_COMPARE(screen()->list(0)->shown(), PagedListView::Shown::firstPageError);
        auto* error = screen()->list(0)->findChild<ErrorWidgetWithTryAgain*>();
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->findChild<CustomText*>(QStringLiteral("errorTitle"))->text(),
                 QStringLiteral("حدث خطأ في جلب البيانات"));
        QCOMPARE(error->findChild<CustomText*>(QStringLiteral("errorBody"))->text(),
                 QStringLiteral("لقد حدث خطأ مجهول في التطبيق برجاء المحاولة مره اخري لاحقا"));
        QVERIFY(snackMessages().isEmpty());
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        waitForRows(0);
        QCOMPARE(view(0)->model()->rowCount(), 2);
        // The first page=1 is the unreadable answer, the second is the retry, which asks for the
        // same page again, and page=2 follows by itself once page 1 has been read.
        QCOMPARE(queriesTo(m_server, "GET", "pending-student-enrollments"),
                 (QStringList { "page=1", "page=1", "page=2" }));
    }

    void aFailedCallEndsTheListQuietly()
    {
        signInStudent();
        // A failed status is treated differently from an unreadable body: the list ends as if it
        // were empty, without the error view, and the message comes as a snack.
        m_server.setFault({ { "method", "GET" },
                            { "path", "pending-student-enrollments" },
                            { "times", 1 },
                            { "status", 500 } });
        openTab();
        QTRY_COMPARE(screen()->list(0)->shown(), PagedListView::Shown::noItems);
        QCOMPARE(emptyText(0, QStringLiteral("emptyTitle")), QStringLiteral("لا توجد دورات جارية"));
        QTRY_VERIFY(!snackMessages().isEmpty());
    }

    void theCardOpensTheCourseAndTheLinkContinuesIt()
    {
        signInStudent();
        openTab();
        waitForRows(0);
        // Read again near the end, after several pages have been pushed and popped. A plain
        // QModelIndex stays usable only while the model keeps its rows.
        const QModelIndex first = view(0)->model()->index(0, 0);
        const QString courseId = first.data(ModernCourseItemProgress::idRole).toString();
        QCOMPARE(courseId, QStringLiteral("1"));

        // A click on the card, away from the link: the course's page.
        QTest::mouseClick(view(0)->viewport(), Qt::LeftButton, {}, card(0, 0).titleRect.center());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        auto* details = qobject_cast<CourseDetails*>(top());
        QVERIFY(details);
        // No lesson opened yet: the link leads to the course's page too.
        nav()->pop();
        // screen() is null while another page is on top, so it is tested before it is used.
        QTRY_VERIFY(screen() && screen()->isVisible());
        // Confirms the starting point: with no lesson remembered for this course, the link has
        // nothing to continue.
        QVERIFY(!LastLessons::of(courseId));
        QTest::mouseClick(view(0)->viewport(), Qt::LeftButton, {}, card(0, 0).linkRect.center());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);

        // A lesson opened from the course's page is where the course continues.
        QTRY_VERIFY(top()->findChildren<CourseContentItem*>().size() > 1);
        // Opens the second entry, which is why the wait above asks for more than one.
        top()->findChildren<CourseContentItem*>().at(1)->open();
        QCOMPARE(nav()->topRoute(), Routes::lesson);
        auto* lesson = qobject_cast<LessonScreen*>(top());
        const QString lessonId = lesson->lessonId();
        QTRY_VERIFY(!lesson->lessonList().empty());
        // What is remembered is the lesson's id, kept per course. The keyboard and screen reader
        // steps below rely on this record.
        QCOMPARE(LastLessons::of(courseId), std::optional<QString>(lessonId));
        // Two pages lie above the layout, the lesson and the course, so it takes two pops.
        nav()->pop();
        nav()->pop();
        QTRY_VERIFY(screen() && screen()->isVisible());

        // The keyboard: Left (onwards, right to left) moves from the card onto the link, Enter
        // presses it.
        view(0)->setFocus(Qt::TabFocusReason);
        view(0)->setCurrentIndex(view(0)->model()->index(0, 0));
        // An empty part means the focus is on the card as a whole; the link has a name of its own.
        QCOMPARE(screen()->delegate(0)->focusedPart(view(0), view(0)->currentIndex()), QString());
        QTest::keyClick(view(0), Qt::Key_Left);
        QCOMPARE(screen()->delegate(0)->focusedPart(view(0), view(0)->currentIndex()),
                 ModernCourseItemProgress::continueAction);
        QTest::keyClick(view(0), Qt::Key_Return);
        QCOMPARE(nav()->topRoute(), Routes::lesson);
        QCOMPARE(qobject_cast<LessonScreen*>(top())->lessonId(), lessonId);
        nav()->pop();
        QTRY_VERIFY(screen() && screen()->isVisible());

        // A screen reader: the row's press opens the course, the link's press continues it.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view(0));
        QAccessibleInterface* item = list->child(0);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), first.data(ModernCourseItemProgress::titleRole).toString());
        // The link is part of the delegate's card, not a widget, so a screen reader reaches it as
        // the row's only child.
        QCOMPARE(item->childCount(), 1);
        QAccessibleInterface* link = item->child(0);
        QCOMPARE(link->role(), QAccessible::Button);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("اكمل الدورة"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(nav()->topRoute(), Routes::lesson);
        nav()->pop();
        QTRY_VERIFY(screen() && screen()->isVisible());
        // The interface is queried afresh after the navigation. A lesson is remembered by now, yet
        // pressing the row still opens the course page: only the link continues.
        item = QAccessible::queryAccessibleInterface(view(0))->child(0);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
    }

    void anEnrolmentWithoutCourseOrCover()
    {
        signInStudent();
        // Both edits hit the same answer: the first enrolment keeps its course but has an empty
        // cover, the second has no course at all. Unlike a course of the wrong type, a missing one
        // does not spoil the page.
        m_server.setFault({ { "method", "GET" },
                            { "path", "pending-student-enrollments" },
                            { "times", 1 },
                            { "patch", { { { "pointer", "/data/0/course/cover_image" }, { "value", "" } } } },
                            { "remove", { "/data/1/course" } } });
        openTab();
        waitForRows(0);
        // An empty cover: the school icon, with nothing asked of the network.
        QCOMPARE(card(0, 0).coverUrl, QString());
        QVERIFY(!screen()->delegate(0)->showsCover(card(0, 0).coverUrl));
        // No course: the stand-in texts, and the course page with an empty id.
        const ModernCourseItemProgress::Card orphan = card(0, 1);
        QCOMPARE(orphan.titleLines, QStringList { QStringLiteral("Course Title") });
        QCOMPARE(orphan.instructor, QStringLiteral("Unknown Instructor"));
        QCOMPARE(orphan.coverUrl, QString());
        // The progress belongs to the enrolment, not to the course, so it survives the missing
        // course.
        QCOMPARE(orphan.percent, QStringLiteral("12%"));
        QTest::mouseClick(view(0)->viewport(), Qt::LeftButton, {}, orphan.titleRect.center());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        QCOMPARE(qobject_cast<CourseDetails*>(top())->courseId(), QString());
    }

    void aPurchaseShowsUpInTheOpenTab()
    {
        newStudent();
        openTab();
        QTRY_COMPARE(screen()->list(0)->shown(), PagedListView::Shown::noItems);
        // Fills the cart through the repository, without the course page. The cart's own list is
        // then loaded, and the checkout waits until at least one page is in and no fetch is
        // running.
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("6"))).has_value());
        CartCubit& cart = AppHolders::get<CartCubit>();
        cart.initCart();
        cart.cartController->start();
        QTRY_VERIFY(!cart.cartController->pageKeys().isEmpty() && !cart.cartController->isFetching());
        QCOMPARE(await(cart.checkOut()), QString());
        // Nothing is clicked or reopened here: the tab that showed the empty state has to load the
        // new course on its own after the checkout.
        waitForRows(0);
        QCOMPARE(view(0)->model()->index(0, 0).data(ModernCourseItemProgress::idRole).toString(),
                 QStringLiteral("6"));
        // At 0% the link offers to start the course, while the card at 40% in the first test
        // offers to continue it.
        QCOMPARE(card(0, 0).link, QStringLiteral("ابدأ الدورة"));
        QCOMPARE(card(0, 0).percent, QStringLiteral("0%"));
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        signInStudent();
        // A 3:2 window in whole numbers: 1000 gives a height of 666 and 1600 gives 1066.
        openTab(QSize(width, width * 2 / 3));
        waitForRows(0);
        // Covers come in after the rows, so the picture is taken a little later.
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/my-courses-pending-%1.png").arg(width)));
        switchTo(1);
        waitForRows(1);
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/my-courses-completed-%1.png").arg(width)));
        // The empty state needs another account, so the signed-in client is closed and a new one
        // started within the test; cleanup closes that second one.
        closeClient();
        QVERIFY(newClientWithDevice());
        newStudent();
        openTab(QSize(width, width * 2 / 3));
        QTRY_COMPARE(screen()->list(0)->shown(), PagedListView::Shown::noItems);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/my-courses-empty-%1.png").arg(width)));
    }
};

// Supplies main with an application object. The moc output is included after it because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestMyCoursesTab)
#include "tst_my_courses.moc"
