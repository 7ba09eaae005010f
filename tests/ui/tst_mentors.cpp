// The instructors in the real window against the demo server: the grid with its cards, its search
// after a pause on the controllable clock, its empty and error views, and an instructor's page with
// its figures, its two tabs, its error view and the page without an id; with the mouse and the
// keyboard.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/icon_view.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/course_details/course_details_screen.h"
#include "presentation/screens/courses/widgets/course_item_delegate.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"
#include "presentation/screens/mentor_details/mentor_detail_screen.h"
#include "presentation/screens/mentor_details/mentor_details_screen.h"
#include "presentation/screens/mentor_details/widgets/mentor_courses_tab.h"
#include "presentation/screens/mentor_details/widgets/mentor_info_section.h"
#include "presentation/screens/mentor_details/widgets/mentor_reviews_tab.h"
#include "presentation/screens/mentor_details/widgets/review_card.h"
#include "presentation/screens/mentors/cubit/mentors_cubit.h"
#include "presentation/screens/mentors/mentors_screen.h"
#include "presentation/screens/mentors/widgets/mentor_grid_card.h"
#include "presentation/screens/mentors/widgets/mentors_search_bar.h"
#include "presentation/shimmers/mentors_grid_shimmer.h"
#include "presentation/shimmers/review_shimmer.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/typing.h"

#include <QTest>

using Status = PagingControllerBase::Status;

// Each test opens the real window over the layout route, goes to a page through the navigator and
// checks what is on top. Three things steer it: faults set on the demo server shape the answers,
// the request log shows what was asked, and the manual clock decides when the search pause ends. A
// fault must be set before the request it is meant for, and the log cleared just before the step
// whose requests are counted. QObject comes first among the bases because moc requires it.
class TestMentors : public QObject, ScreenFixture
{
    Q_OBJECT

    std::shared_ptr<ManualClock> m_clock;

    // Null when another screen is on top, which openGrid() uses as its check of arrival.
    // gridView() follows this pointer without a test, so call it only while the grid is the top
    // page.
    MentorsScreen* grid() const { return qobject_cast<MentorsScreen*>(top()); }
    ItemListView* gridView() const { return grid()->grid()->listView(); }
    // Null in two cases: another screen is on top, or the page was opened without an id and so has
    // no details inside.
    MentorDetailsScreen* details() const
    {
        auto* page = qobject_cast<MentorDetailScreen*>(top());
        return page ? page->details() : nullptr;
    }

    // The size decides how many cards are in sight, and with that whether the list asks for its
    // second page at once or only after scrolling.
    void openGrid(QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::mentors);
        QVERIFY(grid());
    }

    // The list shows as soon as its first page is in, but a tall window may already be fetching
    // the next one. Waiting for both keeps the row counts from changing under the checks that
    // follow.
    void waitForGrid()
    {
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::list);
        QTRY_VERIFY(!grid()->grid()->controller()->isFetching());
    }

    void openDetails(const QString& id, QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::mentorDetails, MentorDetailsArgs { id });
        QVERIFY(details());
    }

    // Types the text and moves the clock over the whole pause, so the search starts without any
    // real waiting. The answer still has to be waited for.
    void typeSearch(const QString& text)
    {
        typeInto(grid()->searchBar()->field()->lineEdit(), text);
        m_clock->advance(MentorsCubit::searchPauseMs);
    }

    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        typeText(edit, text);
    }

    // Builds the option that cardOf() needs to lay out a card as it stands in the view, so the
    // tests can check the places of its parts without reading pixels.
    QStyleOptionViewItem optionOf(QListView* view, int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        // Has to come after initFrom(), which fills in the rectangle of the whole viewport.
        option.rect = view->visualRect(view->model()->index(row, 0));
        option.direction = view->layoutDirection();
        option.widget = view;
        return option;
    }

private Q_SLOTS:
    // One server runs for all the tests; the client is made anew for each of them.
    void initTestCase() { QVERIFY(startServer()); }
    void init()
    {
        QVERIFY(newClientWithDevice());
        m_clock = std::make_shared<ManualClock>();
        // Installed before a test opens its window, so the search pause started there runs on this
        // clock and ends only when a test advances it.
        Clock::install(m_clock);
    }
    // Undoes init() in reverse order: first the clock, then the client.
    void cleanup()
    {
        Clock::install(nullptr);
        closeClient();
    }

    void theGridShowsThreeCardsARowRightToLeft()
    {
        openGrid();
        QCOMPARE(grid()->bar()->title(), QStringLiteral("المحاضرين"));
        QVERIFY(!grid()->resultLine()->isVisible());
        waitForGrid();
        // A page holds ten instructors. The tall window may have fetched more by now, so the check
        // is for at least ten.
        QVERIFY(gridView()->model()->rowCount() >= 10);
        // Only the first request is compared, since further pages may have followed it. Without a
        // search the query has no search part.
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(0), QStringLiteral("page=1"));
        const QRect first = gridView()->visualRect(gridView()->model()->index(0, 0));
        const QRect second = gridView()->visualRect(gridView()->model()->index(1, 0));
        const QRect third = gridView()->visualRect(gridView()->model()->index(2, 0));
        const QRect fourth = gridView()->visualRect(gridView()->model()->index(3, 0));
        // Three to a row, from the right; the fourth starts the next row.
        QCOMPARE(second.top(), first.top());
        QCOMPARE(third.top(), first.top());
        // Right to left, each card ends where the one before it begins. QRect::right() is the last
        // pixel inside, so cells that just touch give second.right() == first.left() - 1; the 2
        // lets them overlap by up to two pixels of rounding.
        QVERIFY(second.right() < first.left() + 2 && third.right() < second.left() + 2);
        // The message prints the edges and the grid size, because a wrong row break depends on the
        // sizes at hand.
        QVERIFY2(fourth.top() >= first.bottom(),
                 qPrintable(QStringLiteral("%1 %2 %3 grid %4x%5")
                                .arg(first.top())
                                .arg(first.bottom())
                                .arg(fourth.top())
                                .arg(gridView()->gridSize().width())
                                .arg(gridView()->gridSize().height())));
        QCOMPARE(fourth.left(), first.left());
        // A card 0.85 times as wide as high, with its parts inside it.
        const MentorGridCard::Card card
            = MentorGridCard::cardOf(optionOf(gridView(), 0), gridView()->model()->index(0, 0));
        // Whole pixels seldom give the exact ratio, hence the tolerance: 272 by 320 is 0.85, and
        // 273 by 320 is about 0.853 and passes too.
        QVERIFY(qAbs(card.cardRect.width() / double(card.cardRect.height()) - 0.85) < 0.02);
        for (const QRect& part : { card.circleRect, card.nameRect, card.ratingRect, card.badgeRect })
            QVERIFY(card.cardRect.contains(part));
        // The parts run from top to bottom: circle, name, rating, badge. The circle must end above
        // the name, while the others may share an edge line.
        QVERIFY(card.circleRect.bottom() < card.nameRect.top());
        QVERIFY(card.nameRect.bottom() <= card.ratingRect.top());
        QVERIFY(card.ratingRect.bottom() <= card.badgeRect.top());
        const QModelIndex index = gridView()->model()->index(0, 0);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), QStringLiteral("د. أحمد الشمري"));
        QCOMPARE(index.data(MentorGridCard::ratingRole).toString(), QStringLiteral("4.8"));
        QVERIFY(index.data(MentorGridCard::badgeRole).toString().endsWith(QStringLiteral(" دورة")));
    }

    void aCardWithoutRatingOrCoursesHidesThem()
    {
        // Answers one request with two instructors: the first has no id and zeros for its figures,
        // the second has nothing but an id. In nlohmann's brace lists, pairs that begin with a
        // string make an object and anything else an array, so "data" is an array of two objects.
        m_server.setFault({ { "method", "GET" },
                            { "path", "instructors" },
                            { "json",
                              { { "data",
                                  { { { "name", "بلا أرقام" }, { "rating", 0 }, { "courses_count", 0 } },
                                    { { "id", "5" } } } } } },
                            { "times", 1 } });
        // The next page is empty, which ends the list.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "instructors" },
              { "patch", { { { "pointer", "/data" }, { "value", nlohmann::json::array() } } } } });
        openGrid();
        waitForGrid();
        QCOMPARE(gridView()->model()->rowCount(), 2);
        const MentorGridCard::Card bare
            = MentorGridCard::cardOf(optionOf(gridView(), 0), gridView()->model()->index(0, 0));
        // A zero rating and a zero course count leave empty rectangles.
        QVERIFY(bare.ratingRect.isEmpty() && bare.badgeRect.isEmpty());
        // The second instructor came without a name, so the model supplies this word in its place.
        QCOMPARE(gridView()->model()->index(1, 0).data(MentorGridCard::nameRole).toString(),
                 QStringLiteral("Unknown"));
        // The instructor without id cannot be opened; the other can.
        gridView()->activate(gridView()->model()->index(0, 0));
        QCOMPARE(nav()->topRoute(), Routes::mentors);
        gridView()->activate(gridView()->model()->index(1, 0));
        QCOMPARE(nav()->topRoute(), Routes::mentorDetails);
        QCOMPARE(details()->cubit()->instructorId, QStringLiteral("5"));
    }

    // Opens one instructor from the keyboard and another with the mouse, and checks each time that
    // the page got the id of the card that was chosen.
    void enterOrAClickOpensTheInstructor()
    {
        openGrid();
        waitForGrid();
        gridView()->setFocus(Qt::TabFocusReason);
        gridView()->setCurrentIndex(gridView()->model()->index(0, 0));
        // The arrows walk the grid: down a row, then along it in reading order.
        QTest::keyClick(gridView(), Qt::Key_Down);
        QCOMPARE(gridView()->currentIndex().row(), 3);
        QTest::keyClick(gridView(), Qt::Key_Up);
        QTest::keyClick(gridView(), Qt::Key_Left);
        QCOMPARE(gridView()->currentIndex().row(), 1);
        // Read before the page opens: afterwards the grid is no longer on top, and gridView()
        // would have no screen to ask.
        const QString id = gridView()->currentIndex().data(MentorGridCard::idRole).toString();
        QTest::keyClick(gridView(), Qt::Key_Return);
        QCOMPARE(nav()->topRoute(), Routes::mentorDetails);
        QCOMPARE(details()->cubit()->instructorId, id);
        nav()->pop();
        QVERIFY(grid());
        const QRect third = gridView()->visualRect(gridView()->model()->index(2, 0));
        // Taken before the click for the same reason as the first id.
        const QString thirdId = gridView()->model()->index(2, 0).data(MentorGridCard::idRole).toString();
        QTest::mouseClick(gridView()->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(nav()->topRoute(), Routes::mentorDetails);
        QCOMPARE(details()->cubit()->instructorId, thirdId);
    }

    void aSearchNarrowsTheGridAndItsClearButtonEndsIt()
    {
        openGrid();
        waitForGrid();
        QVERIFY(!grid()->searchBar()->clearButton()->isVisible());
        // Drops the requests of the first load, so the empty list below proves that typing alone
        // asks for nothing.
        m_server.clearRequests();
        typeInto(grid()->searchBar()->field()->lineEdit(), QStringLiteral("محمد"));
        // Nothing before the pause ends.
        m_clock->advance(MentorsCubit::searchPauseMs - 1);
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList {});
        m_clock->advance(1);
        waitForGrid();
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(0), QStringLiteral("page=1&search=محمد"));
        // Narrowed from ten or more to the two instructors of the demo data who match.
        QCOMPARE(gridView()->model()->rowCount(), 2);
        QVERIFY(grid()->resultLine()->isVisible());
        QCOMPARE(grid()->resultLine()->text(), QStringLiteral("نتائج البحث عن \"محمد\""));
        QVERIFY(grid()->searchBar()->clearButton()->isVisible());

        // Leaving and coming back: the same search and its results.
        nav()->pop();
        nav()->pushNamed(Routes::mentors);
        QCOMPARE(grid()->searchBar()->field()->text(), QStringLiteral("محمد"));
        waitForGrid();
        QCOMPARE(gridView()->model()->rowCount(), 2);

        // The clock is not advanced after this click, so clearing must reload the full list
        // without waiting for the search pause.
        QTest::mouseClick(grid()->searchBar()->clearButton(), Qt::LeftButton);
        QCOMPARE(grid()->searchBar()->field()->text(), QString());
        QVERIFY(!grid()->resultLine()->isVisible());
        QVERIFY(!grid()->searchBar()->clearButton()->isVisible());
        waitForGrid();
        QVERIFY(gridView()->model()->rowCount() >= 10);
    }

    // An empty grid has two causes with their own title, hint and icon: a search without matches,
    // which also offers a button to clear it, and no instructors at all, where there is nothing to
    // clear.
    void anEmptyGridSaysWhy()
    {
        openGrid();
        waitForGrid();
        typeSearch(QStringLiteral("زززز"));
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::noItems);
        QCOMPARE(grid()->emptyTitle()->text(), QStringLiteral("لا توجد نتائج للبحث عن \"زززز\""));
        QCOMPARE(grid()->emptyHint()->text(), QStringLiteral("جرب البحث بكلمات أخرى"));
        QVERIFY(grid()->emptyClearButton()->isVisible());
        QCOMPARE(grid()->findChild<IconView*>(QStringLiteral("mentorsEmptyIcon"))->iconName(),
                 QStringLiteral("search_off"));
        // Pressed with Space here, so the button is shown to work from the keyboard as well.
        QTest::keyClick(grid()->emptyClearButton(), Qt::Key_Space);
        QCOMPARE(grid()->searchBar()->field()->text(), QString());
        waitForGrid();

        // No instructors at all.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "instructors" },
              { "patch", { { { "pointer", "/data" }, { "value", nlohmann::json::array() } } } } });
        // The cubit held for the app is the one behind the screen on top, so refreshing it changes
        // what the grid shows.
        AppHolders::get<MentorsCubit>().refreshMentors();
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::noItems);
        QCOMPARE(grid()->emptyTitle()->text(), QStringLiteral("لا يوجد مدربين متاحين حالياً"));
        QCOMPARE(grid()->emptyHint()->text(), QStringLiteral("سيتم إضافة المحاضرين قريباً"));
        QVERIFY(!grid()->emptyClearButton()->isVisible());
        QCOMPARE(grid()->findChild<IconView*>(QStringLiteral("mentorsEmptyIcon"))->iconName(),
                 QStringLiteral("person_off"));
    }

    void anUnreadablePageShowsTheErrorViewWithRetry()
    {
        // Puts a number where the name should be text, so the answer arrives but cannot be read.
        // It applies once, which lets the retry get a good page.
        m_server.setFault({ { "method", "GET" },
                            { "path", "instructors" },
                            { "times", 1 },
                            { "patch", { { { "pointer", "/data/0/name" }, { "value", 7 } } } } });
        openGrid();
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::firstPageError);
        auto* error = grid()->findChild<ErrorWidgetWithTryAgain*>(QStringLiteral("mentorsErrorView"));
        QVERIFY(error && error->isVisible());
        // Cleared so that the first request in the log is the one made by the retry.
        m_server.clearRequests();
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        waitForGrid();
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(0), QStringLiteral("page=1"));
        QVERIFY(gridView()->model()->rowCount() >= 10);
    }

    void aFurtherPageThatFailsOffersToStartAgain()
    {
        // Low enough that the first page's end is out of sight.
        openGrid(QSize(1000, 500));
        waitForGrid();
        QCOMPARE(gridView()->model()->rowCount(), 10);
        // Set only after page 1 has arrived, so the single fault falls on page 2.
        m_server.setFault({ { "method", "GET" },
                            { "path", "instructors" },
                            { "times", 1 },
                            { "patch", { { { "pointer", "/data/0/name" }, { "value", 7 } } } } });
        m_server.clearRequests();
        gridView()->scrollToBottom();
        QTRY_VERIFY(grid()->grid()->isNextPageErrorShown());
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList { "page=2" });
        // Page 1 stays; the row under it says what failed and starts the list again.
        QCOMPARE(gridView()->model()->rowCount(), 10);
        // The whole row is the button: the click goes to it and not to the text inside.
        QWidget* retry = grid()->grid()->nextPageRetryRow();
        QCOMPARE(retry->findChild<CustomText*>(QStringLiteral("nextPageRetryText"))->text(),
                 QStringLiteral("خطأ في تحميل البيانات"));
        QCOMPARE(retry->findChild<CustomText*>(QStringLiteral("nextPageRetryAction"))->text(),
                 QStringLiteral("إعادة المحاولة"));
        QTest::mouseClick(retry, Qt::LeftButton);
        // The log still begins with the failed page 2, so the new start is its second entry. There
        // may be more than two by then, as the reloaded list can go on to further pages.
        QTRY_VERIFY(!queriesTo(m_server, "GET", "instructors").isEmpty()
                    && queriesTo(m_server, "GET", "instructors").size() >= 2);
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(1), QStringLiteral("page=1"));
        waitForGrid();
        QVERIFY(!grid()->grid()->isNextPageErrorShown());
    }

    // Goes through the header, the courses tab and the reviews tab, and checks on the way that the
    // reviews are not fetched until their tab is opened.
    void anInstructorsPageWithBothTabs()
    {
        openDetails(QStringLiteral("1"));
        QCOMPARE(details()->bar()->title(), QStringLiteral("تفاصيل المحاضر"));
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);
        // A reference into the cubit's own data, so read it only while nothing reloads the page.
        // The checks below also count on the server sending both counts, since they dereference
        // them without a test.
        const Instructor& in = *details()->cubit()->instructor;
        QCOMPARE(details()->info()->nameText(), QStringLiteral("د. أحمد الشمري"));
        QVERIFY(!details()->info()->bioText().isEmpty());
        // The figures stand in this order: courses, students, rating. The counts are taken from
        // the loaded instructor, so only the rating is tied to the demo data.
        QCOMPARE(
            details()->info()->figureTexts(),
            (QStringList { QString::number(*in.coursesCount), QString::number(*in.studentsCount), "4.8" }));
        QCOMPARE(details()->tabBar()->tabLabel(0)->text(),
                 QStringLiteral("الدورات (%1)").arg(*in.coursesCount));
        QCOMPARE(details()->tabBar()->tabLabel(1)->text(), QStringLiteral("التقييمات (12)"));

        // The courses tab shows the course rows; a row opens its course.
        PagedListView* courses = details()->coursesTab()->list();
        QVERIFY(courses);
        QTRY_COMPARE(courses->shown(), PagedListView::Shown::list);
        // All the courses are there at once: the rows match the announced count without any
        // scrolling.
        QCOMPARE(courses->listView()->model()->rowCount(), int(*in.coursesCount));
        // The courses are already on show, yet no review has been asked for; the click on the
        // second tab is what sets off that request.
        QVERIFY(requestsTo(m_server, "GET", "instructors/1/reviews").empty());

        // The reviews tab asks for its first page when it first shows.
        QTest::mouseClick(details()->tabBar()->tab(1), Qt::LeftButton);
        QCOMPARE(details()->tabController()->index(), 1);
        PagedListView* reviews = details()->reviewsTab()->list();
        QVERIFY(reviews);
        QTRY_COMPARE(reviews->shown(), PagedListView::Shown::list);
        QCOMPARE(queriesTo(m_server, "GET", "instructors/1/reviews").value(0), QStringLiteral("page=1"));
        QListView* view = reviews->listView();
        const QModelIndex first = view->model()->index(0, 0);
        // Computes the card as the delegate would lay it out for the first review, so its parts
        // can be checked by position.
        const ReviewCard::Card card = ReviewCard::cardOf(optionOf(view, 0), first);
        // There are five star places whatever the rating is.
        QCOMPARE(card.starRects.size(), 5);
        // Right to left: the picture at the right, the age at the left.
        QVERIFY(card.avatarRect.left() > card.nameRect.left());
        QVERIFY(card.ageRect.right() < card.nameRect.left());
        QVERIFY(!card.chipText.isEmpty());
        QVERIFY(!card.commentLines.isEmpty());
        for (const QRect& part :
             { card.avatarRect, card.nameRect, card.ageRect, card.chipRect, card.commentRect })
            QVERIFY(card.cardRect.contains(part));
        QVERIFY(first.data(Qt::AccessibleDescriptionRole).toString().startsWith(QStringLiteral("التقييم ")));

        // Back to the courses: a row opens its course.
        QTest::mouseClick(details()->tabBar()->tab(0), Qt::LeftButton);
        ItemListView* list = courses->listView();
        list->activate(list->model()->index(0, 0));
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
    }

    // Instructor 16 has no courses in the demo data, while the reviews are emptied by the fault.
    // Each tab has to show its own empty view.
    void anInstructorWithoutCoursesOrReviews()
    {
        // Patches only the path of the reviews; the instructor's own request is left as it is, so
        // the page itself loads normally.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "instructors/16/reviews" },
              { "patch", { { { "pointer", "/data" }, { "value", nlohmann::json::array() } } } } });
        openDetails(QStringLiteral("16"));
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);
        QCOMPARE(details()->tabBar()->tabLabel(0)->text(), QStringLiteral("الدورات (0)"));
        QTRY_COMPARE(details()->coursesTab()->list()->shown(), PagedListView::Shown::noItems);
        auto* title = details()->findChild<CustomText*>(QStringLiteral("mentorCoursesEmptyTitle"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("لا توجد دورات متاحة"));
        QTest::mouseClick(details()->tabBar()->tab(1), Qt::LeftButton);
        QTRY_COMPARE(details()->reviewsTab()->list()->shown(), PagedListView::Shown::noItems);
        auto* hint = details()->findChild<CustomText*>(QStringLiteral("mentorReviewsEmptyHint"));
        QVERIFY(hint && hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("لم يحصل هذا المحاضر على أي تقييمات بعد"));
    }

    void aFailedDetailsShowsTheErrorViewAndItsRetryLoadsAll()
    {
        // The failure applies once, so the retry reaches the real answer.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors/2" }, { "times", 1 }, { "status", 500 } });
        openDetails(QStringLiteral("2"));
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::error);
        QVERIFY(details()->retryButton()->isVisible());
        QCOMPARE(details()->findChild<CustomText*>(QStringLiteral("mentorDetailsErrorTitle"))->text(),
                 QStringLiteral("خطأ في تحميل بيانات المحاضر"));
        m_server.clearRequests();
        QTest::mouseClick(details()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);
        // Exactly one request: the retry must not ask twice. The courses tab must then fill as
        // well, which shows that the retry brings back more than the header.
        QCOMPARE(requestsTo(m_server, "GET", "instructors/2").size(), size_t(1));
        QTRY_COMPARE(details()->coursesTab()->list()->shown(), PagedListView::Shown::list);

        // F5 loads the page again.
        m_server.clearRequests();
        details()->setFocus();
        QTest::keyClick(details(), Qt::Key_F5);
        QTRY_COMPARE(requestsTo(m_server, "GET", "instructors/2").size(), size_t(1));
        // Waits until the reload by F5 is over. The next fault applies only once and would
        // otherwise be used up by that request instead of the refresh button's.
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);

        // A refresh that fails after a success shows the error view again; its back link leaves.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors/2" }, { "times", 1 }, { "status", 500 } });
        QTest::mouseClick(details()->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::error);
        // The details were pushed straight onto the layout, so leaving them leads back there.
        QTest::mouseClick(details()->backLink(), Qt::LeftButton);
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    // The route is opened with no arguments. The page then shows a message in place of the details
    // and must send no request.
    void withoutAnIdThePageSaysSo()
    {
        openWindow(Routes::layout);
        m_server.clearRequests();
        nav()->pushNamed(Routes::mentorDetails);
        // The top page is fetched directly, because details() gives null both for this page and
        // for a wrong one and could not tell them apart.
        auto* page = qobject_cast<MentorDetailScreen*>(top());
        QVERIFY(page);
        QVERIFY(!page->details());
        QCOMPARE(page->findChild<AppBarWidget*>()->title(), QStringLiteral("خطأ"));
        QCOMPARE(page->findChild<CustomText*>(QStringLiteral("mentorIdRequired"))->text(),
                 QStringLiteral("معرف المحاضر مطلوب"));
        // That something does not happen cannot be polled for, so the test gives a stray request
        // 100 ms of real time to reach the log before looking.
        QTest::qWait(100);
        QVERIFY(requestsTo(m_server, "GET", "instructors").empty());
    }

    void theCoursePageLeadsToItsInstructor()
    {
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { QStringLiteral("3") });
        auto* course = qobject_cast<CourseDetails*>(top());
        QVERIFY(course);
        // The button appears only once the course has loaded, so after this wait the instructor
        // can be read from it.
        QTRY_VERIFY(course->findChild<QWidget*>(QStringLiteral("instructorProfileButton")));
        // Taken before the click. A course whose instructor has no id would give an empty string
        // here, which is then compared like any other.
        const QString id = course->course().instructor->id.value_or(QString());
        click(course->findChild<QWidget*>(QStringLiteral("instructorProfileButton")));
        QCOMPARE(nav()->topRoute(), Routes::mentorDetails);
        QVERIFY(details());
        QCOMPARE(details()->cubit()->instructorId, id);
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    // Takes one window through its states in turn and saves a picture of each: loading, the grid,
    // an empty search, an error, both tabs of an instructor, and the error of that page. Each step
    // waits for its state first, so a picture cannot show the one before.
    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        // Three to two in whole pixels: 1000 gives 1000 by 666, and 1600 gives 1600 by 1066.
        const QSize size(width, width * 2 / 3);
        // Loading: the first page comes late.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors" }, { "times", 1 }, { "delay_ms", 800 } });
        openGrid(size);
        // The answer is held back for 800 ms, so after 300 ms the placeholder must still be on
        // show.
        QTest::qWait(300);
        QVERIFY(grid()->findChild<MentorsGridShimmer*>()->isVisible());
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentors-loading-%1.png").arg(width)));
        waitForGrid();
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentors-grid-%1.png").arg(width)));
        typeSearch(QStringLiteral("زززز"));
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::noItems);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentors-empty-search-%1.png").arg(width)));
        // Ends the search before the error picture, since a refresh would otherwise repeat it. The
        // wait that follows lets this reload finish, so the fault set next is spent on the refresh
        // and not on it.
        AppHolders::get<MentorsCubit>().clearSearch();
        waitForGrid();
        m_server.setFault({ { "method", "GET" },
                            { "path", "instructors" },
                            { "times", 1 },
                            { "patch", { { { "pointer", "/data/0/name" }, { "value", 7 } } } } });
        AppHolders::get<MentorsCubit>().refreshMentors();
        QTRY_COMPARE(grid()->grid()->shown(), PagedListView::Shown::firstPageError);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentors-error-%1.png").arg(width)));

        // Pushed on top of the grid while that still shows its error; the details load on their
        // own.
        nav()->pushNamed(Routes::mentorDetails, MentorDetailsArgs { QStringLiteral("1") });
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::content);
        QTRY_COMPARE(details()->coursesTab()->list()->shown(), PagedListView::Shown::list);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentor-details-courses-%1.png").arg(width)));
        QTest::mouseClick(details()->tabBar()->tab(1), Qt::LeftButton);
        QTRY_COMPARE(details()->reviewsTab()->list()->shown(), PagedListView::Shown::list);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentor-details-reviews-%1.png").arg(width)));
        // Set after both tabs have loaded, so that it falls on the request that refreshAll() makes
        // for the instructor.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors/1" }, { "times", 1 }, { "status", 500 } });
        details()->cubit()->refreshAll();
        QTRY_COMPARE(details()->shown(), MentorDetailsScreen::Shown::error);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/mentor-details-error-%1.png").arg(width)));
    }
};

// Supplies the main function with the QApplication that the windows need; the moc include after it
// is required because the class is declared in this source file.
QTEST_MAIN(TestMentors)
#include "tst_mentors.moc"
