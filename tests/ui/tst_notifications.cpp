/*
 * Drives the notifications page through the real client against a demo server: paging, painting,
 * deletion by mouse, keyboard and screen reader, and the guest's prompt. The rows are painted by a
 * delegate and are not widgets, so the tests ask it for a row's card and use those rectangles to
 * compare pixels and to aim clicks. Faults are set before the request they are meant for, and
 * several for the same path are used up in the order they were set. Since the server runs through
 * all the tests while the client is new in each, expected values are read from the server and not
 * written down.
 */
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/paging_controller.h"
#include "core/utils/utiles.h"
#include "domain/repo/notification/notification_repo.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/un_authenticated_screen.h"
#include "presentation/screens/notfication/cubit/notification_cubit.h"
#include "presentation/screens/notfication/notfication_screen.h"
#include "presentation/screens/notfication/notification_item_delegate.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTest>

using Json = nlohmann::json;

namespace {
// Used to compare whole sequences of states, where an unlisted state appears as "?" and breaks the
// match.
QString stateName(const NotificationStates& s)
{
    if (s.is<NotificationInitial>())
        return QStringLiteral("initial");
    if (s.is<NotificationLoadingDelete>())
        return QStringLiteral("deleting");
    if (s.is<NotificationSuccessDelete>())
        return QStringLiteral("deleted");
    if (s.is<NotificationErrorDelete>())
        return QStringLiteral("delete failed");
    return QStringLiteral("?");
}

// The queries of the list requests the server received, in order ("page=1", ...).
QStringList pageRequests(DemoServer& server)
{
    return queriesTo(server, "GET", "notification");
}

using Card = NotificationItemDelegate::Card;

// One notification as the server writes it.
Json note(const std::string& id, const std::string& title)
{
    // Built as an unread, accepted notification with a fixed time. Tests that need another stripe
    // or missing parts change the finished object.
    return { { "id", id },
             { "read_at", nullptr },
             { "created_at", "2025-07-01T09:00:00.000000Z" },
             { "data", { { "body", "نص " + title }, { "title", title }, { "is_accepted", true } } } };
}

// A page body holding `count` notifications numbered from `first`.
Json pageBody(int first, int count)
{
    // pageBody(1, 10) holds p1 to p10, and those identifiers are what the tests look for in the
    // rows. The total is 14 whatever the count, and the tests below show that the list ends at an
    // empty page and not at this number.
    Json data = Json::array();
    for (int i = first; i < first + count; ++i)
        data.push_back(note("p" + std::to_string(i), "إشعار " + std::to_string(i)));
    return { { "data", data }, { "meta", { { "total", 14 } } } };
}
} // namespace

// The notifications page in the real window against the demo server.
class TestNotifications : public QObject, ScreenFixture
{
    Q_OBJECT

    NotficationScreen* page() const { return qobject_cast<NotficationScreen*>(top()); }

    void signInStudent()
    {
        // The token is the proof that the login worked. A failed check here leaves just this
        // helper, and the test goes on to its next line.
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

    // What the server holds for the signed-in user on page `number`, read before the page opens; the
    // request is dropped from the log.
    std::vector<DataNotfiy> serverPage(int number)
    {
        // Uses the repository directly, so the expected values are parsed like any answer for this
        // list. A failed request and an answer without data both give an empty vector, so callers
        // check for that before they compare.
        const std::optional<NotificationModel> model = await(NotificationRepo::getNotifcation(number));
        m_server.clearRequests();
        if (!model || !model->data)
            return {};
        return *model->data;
    }

    void openNotifications(QSize size = QSize(800, 600))
    {
        // The notifications page is pushed over the layout, so leaving it has somewhere to go.
        // Faults for the first page must already be set, since opening sends that request.
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::notification);
        QVERIFY(page());
    }

    void waitForList()
    {
        // Waits for rows with a place in the viewport and not just for the list to be shown,
        // because the helpers below work with the rows' geometry.
        QVERIFY(page()->list());
        QTRY_COMPARE(page()->list()->shown(), PagedListView::Shown::list);
        QTRY_VERIFY(!rowsShown().isEmpty());
    }

    // Usable just where the page has a list. For a guest list() is null, and so the guest test
    // does not call this or the helpers built on it.
    QListView* view() const { return page()->list()->listView(); }

    // The rows at least partly in view, top to bottom.
    QList<int> rowsShown() const
    {
        // A missing model ends the loop at once and gives an empty list. A row cut off by the edge
        // of the viewport counts as shown.
        QList<int> out;
        const QAbstractItemModel* model = view()->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            if (view()->viewport()->rect().intersects(view()->visualRect(model->index(row, 0))))
                out << row;
        return out;
    }

    // Row `row` as its delegate paints it.
    Card card(int row) const
    {
        // Fills in the option with the row's rectangle, the view's direction and the view itself,
        // so the card comes out in viewport coordinates and mirrored for right-to-left text. The
        // rectangles can then be compared with a grab of the viewport or clicked directly.
        QStyleOptionViewItem option;
        option.initFrom(view()->viewport());
        option.rect = view()->visualRect(view()->model()->index(row, 0));
        option.direction = view()->layoutDirection();
        option.widget = view();
        return NotificationItemDelegate::cardOf(option, view()->model()->index(row, 0));
    }

    // Clicks the close mark of row `row`, which asks before deleting.
    void clickDelete(int row)
    {
        // The click goes to the viewport, because that is the widget the card's coordinates belong
        // to. The row should be scrolled into view first.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, card(row).closeRect.center());
    }

    // The identifiers of the list's rows, top to bottom.
    QStringList rowIds() const
    {
        // Covers each loaded row, not just those in view. A row without an identifier gives an
        // empty string, so the positions still match the list.
        QStringList out;
        PagingControllerBase* controller = page()->cubit()->pagingController;
        for (int row = 0; row < controller->rowCount(); ++row)
            out << page()->cubit()->pagingController->itemAt(row).id.value_or(QString());
        return out;
    }

    void scrollToEnd()
    {
        // The maximum grows as pages arrive, so one call reaches just the end of what is loaded
        // now. Going through all pages takes a call after each.
        QScrollBar* bar = page()->list()->listView()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }

    // Opens the confirmation of row `row` and answers it.
    void answer(int row, const char* button)
    {
        // The dialog is checked before its button is looked up, so a click that missed the mark is
        // reported as a wrong route.
        clickDelete(row);
        QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        click(nav()->topContent()->findChild<QAbstractButton*>(QString::fromLatin1(button)));
    }

private Q_SLOTS:
    // One server for all tests. What a test deletes or adds there is still so for the tests after
    // it.
    void initTestCase() { QVERIFY(startServer()); }

    void init() { QVERIFY(newClientWithDevice()); }

    void cleanup() { closeClient(); }

    // Goes in by the bell of the layout and out by the back button, so the route is reached as a
    // user would reach it and not by a push from the test.
    void openedFromTheBell()
    {
        signInStudent();
        openWindow(Routes::layout, {}, QSize(800, 600));
        click(find<QWidget>(QStringLiteral("appBarNotifications")));
        QCOMPARE(nav()->topRoute(), Routes::notification);
        QVERIFY(page());
        auto* bar = find<AppBarWidget>(QStringLiteral("appBarWidget"));
        QCOMPARE(bar->title(), QStringLiteral("الأشعارات"));
        click(bar->backButton());
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    // Compares the page with the server at three levels: the items held by the controller, the
    // texts given by the model's roles, and the card the delegate paints.
    void firstPageShowsTheServerList()
    {
        signInStudent();
        const std::vector<DataNotfiy> expected = serverPage(1);
        QVERIFY(!expected.empty());
        openNotifications();
        waitForList();
        QCOMPARE(size_t(rowIds().size()), expected.size());
        const QList<int> shown = rowsShown();
        QVERIFY(!shown.isEmpty());
        // One picture serves all the rows below, so their rectangles are checked against the same
        // scroll position.
        const QImage shot = view()->viewport()->grab().toImage();
        for (int row : shown) {
            // The row number can index the server's answer directly, because just page 1 is loaded
            // and its order is kept.
            const DataNotfiy& n = expected[size_t(row)];
            QCOMPARE(page()->cubit()->pagingController->itemAt(row), n);
            const QModelIndex index = view()->model()->index(row, 0);
            QCOMPARE(index.data(NotificationItemDelegate::titleRole).toString(), *n.data->title);
            QCOMPARE(index.data(NotificationItemDelegate::bodyRole).toString(), *n.data->body);
            const Card c = card(row);
            QCOMPARE(c.title, *n.data->title);
            // The lines are joined with nothing between them, so breaking the body must not lose a
            // character, blanks included. A cut body cannot be put together again and is left out
            // of this comparison.
            if (!c.bodyElided)
                QCOMPARE(c.bodyLines.join(QString()), *n.data->body);
            QVERIFY(c.bodyLines.size() <= 2);
            // The server's ISO text, unchanged.
            QCOMPARE(c.date, *n.createdAt);
            QVERIFY(c.date.contains(u'T'));
            // The value is optional, and an empty optional is not equal to false. So a
            // notification that does not say counts as accepted and gets the primary colour.
            QCOMPARE(c.stripeColor,
                     n.data->isAccepted == false ? AppColors::secondary() : AppColors::primiry());
            QCOMPARE(c.cardRect.height(), ui::dp(NotificationItemDelegate::heightUnits));
            // The texts, the bell and the close mark are painted where the card says.
            const QRect visible = view()->viewport()->rect();
            // Pixels are checked just for cards that lie wholly in the viewport, since the picture
            // has nothing for the part beyond its edge.
            if (visible.contains(c.cardRect)) {
                QVERIFY(paintedIn(shot, c.titleRect, AppColors::white()));
                QVERIFY(paintedIn(shot, c.dateRect, AppColors::white()));
                QVERIFY(paintedIn(shot, c.iconRect, AppColors::white()));
                QVERIFY(paintedIn(shot, c.closeRect.adjusted(4, 4, -4, -4), AppColors::white()));
            }
        }
        // Sizes are given in design units and scaled by ui::dp. In the gap check below,
        // QRect::bottom() is the last pixel row inside the card: a card ending at 99 with the next
        // starting at 110 leaves 110 - 99 - 1 = 10.
        const Card first = card(0);
        QCOMPARE(first.textColor, AppColors::black());
        QCOMPARE(first.titleFont.pixelSize(), ui::dp(16));
        QCOMPARE(first.bodyFont.pixelSize(), ui::dp(14));
        QCOMPARE(first.dateFont.pixelSize(), ui::dp(12));
        // A gap of 10 points between two cards.
        if (rowIds().size() > 1)
            QCOMPARE(card(1).cardRect.top() - first.cardRect.bottom() - 1, ui::dp(10));
        // A screen reader names the list by the page before its first row.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("الأشعارات"));
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1" }));
        QVERIFY(snackMessages().isEmpty());
    }

    // Pages are asked for one by one as the end of the list comes near, until one comes back empty;
    // each opening starts again from page 1.
    void pagesFollowTheScroll()
    {
        signInStudent();
        size_t total = 0;
        int pages = 0;
        // Counts the pages that hold anything. With 14 notifications, ten to a page, it reads 10,
        // 4 and 0 and ends with pages at 2 and total at 14. The reads also clear the log, so none
        // of these requests is counted later.
        for (std::vector<DataNotfiy> p = serverPage(1); !p.empty(); p = serverPage(pages + 1)) {
            ++pages;
            total += p.size();
        }
        QVERIFY2(total > 10, "the student has more than one page of notifications");
        openNotifications();
        waitForList();
        // Page 1 fills more than the window: nothing more is asked for until the list scrolls.
        QCOMPARE(rowIds().size(), 10);
        // The last row in view has to come before index 7 of the ten, so the end of the list is
        // not yet near. Otherwise a second request would be right and the check after it would
        // mean nothing.
        QVERIFY(page()->list()->lastVisibleRow() < 10 - 3);
        QCoreApplication::processEvents();
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1" }));

        PagingControllerBase* controller = page()->cubit()->pagingController;
        // The limit of ten rounds turns a list that never completes into a failed test instead of
        // an endless loop.
        for (int i = 0; i < 10 && controller->status() != PagingControllerBase::Status::completed; ++i) {
            // The count is taken before the scroll, so the wait sees a new request even if it has
            // already been answered. The second wait lets the rows arrive, because just then does
            // the scroll bar have a new end to go to.
            const qsizetype asked = pageRequests(m_server).size();
            scrollToEnd();
            QTRY_VERIFY(pageRequests(m_server).size() > asked
                        || controller->status() == PagingControllerBase::Status::completed);
            QTRY_VERIFY(!controller->isFetching());
        }
        QCOMPARE(controller->status(), PagingControllerBase::Status::completed);
        QStringList expectedRequests;
        // One request more than there are pages with content: the list learns that it is finished
        // from the empty page after the last. Two pages give page=1, page=2 and page=3.
        for (int n = 1; n <= pages + 1; ++n)
            expectedRequests << QStringLiteral("page=%1").arg(n);
        QCOMPARE(pageRequests(m_server), expectedRequests);
        QCOMPARE(size_t(rowIds().size()), total);
        // Every row is painted, none is a widget; at the end of the list, its last row is in view.
        QVERIFY(view()->viewport()->findChildren<QWidget*>().isEmpty());
        // The last page came while its rows were below the view; scrolled on, the last row shows.
        QTRY_VERIFY((scrollToEnd(), rowsShown().last() == rowIds().size() - 1));
        QVERIFY(!page()->list()->isNextPageErrorShown());
        // The end of the list asks for nothing more.
        scrollToEnd();
        QCoreApplication::processEvents();
        QCOMPARE(pageRequests(m_server), expectedRequests);

        // The page is left and opened anew, not just scrolled back. The controller must not carry
        // on at the page where the last visit ended.
        nav()->pop();
        m_server.clearRequests();
        nav()->pushNamed(Routes::notification);
        waitForList();
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1" }));
    }

    // A page that fails or cannot be read is an empty page: it ends the list.
    void failedLaterPageEndsTheList_data()
    {
        // Both rows expect a snack: the user is told of the failure although the list itself looks
        // as if it had simply ended.
        QTest::addColumn<Json>("fault");
        QTest::addColumn<bool>("snack");
        QTest::newRow("server error") << Json({ { "status", 500 } }) << true;
        QTest::newRow("wrong type") << Json({ { "json", { { "data", Json::array({ { { "id", 5 } } }) } } } })
                                    << true;
    }

    void failedLaterPageEndsTheList()
    {
        QFETCH(Json, fault);
        QFETCH(bool, snack);
        signInStudent();
        // Answers the first request with ten known rows. The second fault waits behind it and
        // meets the request for page 2.
        m_server.setFault(
            { { "method", "GET" }, { "path", "notification" }, { "times", 1 }, { "json", pageBody(1, 10) } });
        fault["method"] = "GET";
        fault["path"] = "notification";
        fault["times"] = 1;
        m_server.setFault(fault);
        openNotifications();
        waitForList();
        scrollToEnd();
        // Completed and not an error, so no retry row is shown and the rows of page 1 stay.
        QTRY_COMPARE(page()->cubit()->pagingController->status(), PagingControllerBase::Status::completed);
        QCOMPARE(rowIds().size(), 10);
        QCOMPARE(rowIds().first(), QStringLiteral("p1"));
        QVERIFY(!page()->list()->isNextPageErrorShown());
        QVERIFY(!page()->list()->isNextPageLoadingShown());
        scrollToEnd();
        QCoreApplication::processEvents();
        // The failed page is not asked for again, even after one more scroll to the end.
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1", "page=2" }));
        QCOMPARE(!snackMessages().isEmpty(), snack);
    }

    // All the ways to end up with nothing to show: a new account, an answer without data and four
    // kinds of failure. They look alike on the page and differ just in the snack.
    void noNotificationsShowsTheEmptyView_data()
    {
        QTest::addColumn<bool>("newAccount");
        QTest::addColumn<Json>("fault");
        QTest::addColumn<bool>("snack");
        // A null fault means that the server answers as it is.
        QTest::newRow("an account without notifications") << true << Json() << false;
        QTest::newRow("an answer without data")
            << false << Json({ { "remove", Json::array({ "/data" }) } }) << false;
        QTest::newRow("first page fails") << false << Json({ { "status", 500 } }) << true;
        QTest::newRow("first page refused")
            << false
            << Json({ { "status", 403 }, { "json", { { "status", false }, { "message", "غير مسموح" } } } })
            << true;
        QTest::newRow("first page unreadable")
            << false
            << Json({ { "patch", Json::array({ { { "pointer", "/data/0/data" }, { "value", "x" } } }) } })
            << true;
        QTest::newRow("first page is not JSON")
            << false << Json({ { "body", "<html>oops</html>" }, { "content_type", "text/html" } }) << true;
    }

    void noNotificationsShowsTheEmptyView()
    {
        QFETCH(bool, newAccount);
        QFETCH(Json, fault);
        QFETCH(bool, snack);
        // Keeps the email and phone apart for each account made here. The first one gets
        // 0570000001.
        static int accounts = 0;
        if (newAccount) {
            ++accounts;
            QVERIFY(signUpNewAccount(m_server, QStringLiteral("quiet%1@example.com").arg(accounts),
                                     QStringLiteral("05%1").arg(70000000 + accounts)));
            // Signing up has sent requests of its own, and the test counts just those of the page.
            m_server.clearRequests();
        } else {
            signInStudent();
        }
        if (!fault.is_null()) {
            // Filling in the request is skipped for the null fault, because assigning a key to a
            // null Json would turn it into an object.
            fault["method"] = "GET";
            fault["path"] = "notification";
            fault["times"] = 1;
            m_server.setFault(fault);
        }
        openNotifications();
        QTRY_COMPARE(page()->list()->shown(), PagedListView::Shown::noItems);
        auto* empty = find<QWidget>(QStringLiteral("emptyWidget"));
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(find<CustomText>(QStringLiteral("emptyText"))->text(), QStringLiteral("لا يوجد بيانات"));
        QVERIFY(rowIds().isEmpty());
        QCoreApplication::processEvents();
        // An empty first page already ends the list, so page 2 is never asked for.
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1" }));
        QCOMPARE(!snackMessages().isEmpty(), snack);
        // Just the refused row has a "json" part, and its message from the server has to reach the
        // user. The test also holds for the null fault, since contains() is false for anything but
        // an object.
        if (fault.contains("json"))
            QVERIFY(snackMessages().contains(QStringLiteral("غير مسموح")));
    }

    // The first page is held back for 400 ms, so the animation can be checked right after opening
    // without a wait.
    void loadingAnimationWhileTheFirstPageLoads()
    {
        signInStudent();
        m_server.setFault(
            { { "method", "GET" }, { "path", "notification" }, { "times", 1 }, { "delay_ms", 400 } });
        openNotifications();
        QCOMPARE(page()->list()->shown(), PagedListView::Shown::firstPageLoading);
        auto* loading = find<QWidget>(QStringLiteral("loadingWidget"));
        QVERIFY(loading);
        QVERIFY(loading->isVisible());
        // The same pointer is used again after the list is there, so the animation has to be
        // hidden and not destroyed.
        waitForList();
        QVERIFY(!loading->isVisible());
    }

    // Four cards cover a refused notification, an accepted one, one that does not say, and one
    // with neither content nor date.
    void stripeAndMissingContent()
    {
        signInStudent();
        Json body = pageBody(1, 4);
        body["data"][0]["data"]["is_accepted"] = false;
        body["data"][1]["data"]["is_accepted"] = true;
        body["data"][2]["data"].erase("is_accepted");
        body["data"][3].erase("data");
        body["data"][3]["created_at"] = nullptr;
        m_server.setFault(
            { { "method", "GET" }, { "path", "notification" }, { "times", 1 }, { "json", body } });
        // The four do not fill the window, so page 2 is asked for at once: it ends the list.
        m_server.setFault({ { "method", "GET" },
                            { "path", "notification" },
                            { "times", 1 },
                            { "json", { { "data", Json::array() } } } });
        openNotifications();
        waitForList();
        // Both waits are needed: the list has to settle after page 2, and all four rows must be in
        // view before the picture is taken, because pixels of each are read.
        QTRY_COMPARE(page()->cubit()->pagingController->status(), PagingControllerBase::Status::completed);
        QTRY_COMPARE(rowsShown().size(), 4);
        QCOMPARE(rowIds(), QStringList({ "p1", "p2", "p3", "p4" }));
        // Just an explicit false gives the secondary colour. The third lacks the flag and the
        // fourth has no data at all, and both fall back to the primary one.
        const QColor stripes[]
            = { AppColors::secondary(), AppColors::primiry(), AppColors::primiry(), AppColors::primiry() };
        QCOMPARE(view()->layoutDirection(), Qt::RightToLeft);
        // What the list shows, cards within its width.
        QWidget* viewport = view()->viewport();
        const QImage shot = viewport->grab().toImage();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(card(i).stripeColor, stripes[i]);
            // The local name hides the method of the same name, so the call has to go through
            // this.
            const QRect card = this->card(i).cardRect;
            QCOMPARE(card.left(), 0);
            QCOMPARE(card.width(), viewport->width());
            // Painted at the start edge, which is the right one in Arabic; the other edge is the card's.
            const int y = card.center().y();
            // Taken ui::dp(5) inside the right edge, at the middle of the card's height. The
            // colours are compared as rgb values, which leaves transparency out.
            QCOMPARE(shot.pixelColor(card.right() - ui::dp(5), y).rgb(), stripes[i].rgb());
            QCOMPARE(shot.pixelColor(card.left() + 1, y).rgb(), AppColors::white().rgb());
        }
        // Without "data" the card shows no title or body, and no date without one.
        QCOMPARE(card(3).title, QString());
        QCOMPARE(card(3).bodyLines.join(QString()), QString());
        QCOMPARE(card(3).date, QString());
        QCOMPARE(card(0).title, QStringLiteral("إشعار 1"));
        // The bell and the close mark are there all the same.
        QVERIFY(paintedIn(shot, card(3).iconRect, AppColors::white()));
        QVERIFY(paintedIn(shot, card(3).closeRect.adjusted(4, 4, -4, -4), AppColors::white()));

        // ... and it can still be deleted. The demo server knows no such notification, so it refuses;
        // what matters here is the request.
        answer(3, "yesButton");
        // Waits for the refusal, so the request has surely been received by the time the log is
        // read.
        QTRY_VERIFY(page()->cubit()->state().is<NotificationErrorDelete>());
        QCOMPARE(requestsTo(m_server, "DELETE", "notification/p4").size(), size_t(1));
    }

    // The deletion is real: the student's account has one notification fewer for the tests that
    // follow.
    void deletingANotification()
    {
        signInStudent();
        openNotifications();
        waitForList();
        const QStringList before = rowIds();
        // Three rows are needed because the second is removed and the third is then expected in
        // its place.
        QVERIFY(before.size() >= 3);
        const QString removed = before.at(1);
        NotificationCubit* cubit = page()->cubit();
        QStringList states;
        // Connected once the list is loaded. The cubit belongs to the page, and the pointer stays
        // in use because the page remains open under the dialog and the overlay.
        connect(cubit, &CubitBase::changed, this, [&] { states << stateName(cubit->state()); });

        clickDelete(1);
        QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        QWidget* dialog = nav()->topContent();
        QCOMPARE(dialog->findChild<CustomText*>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("حذف الإشعار"));
        auto* yes = dialog->findChild<QAbstractButton*>(QStringLiteral("yesButton"));
        QCOMPARE(yes->text(), QStringLiteral("نعم"));
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("noButton"))->text(),
                 QStringLiteral("لا"));

        // The server takes a moment, so the overlay can be seen.
        m_server.setFault(
            { { "method", "DELETE" }, { "path", "notification/*" }, { "times", 1 }, { "delay_ms", 300 } });
        // Cleared just before the confirmation, so the first list request in the log is the one
        // sent by the reload.
        m_server.clearRequests();
        click(yes);
        QTRY_COMPARE(nav()->topRoute(), Dialogs::loading);
        QVERIFY(cubit->state().is<NotificationLoadingDelete>());
        // The dialog and the overlay are both gone. The stack is compared as well, so a leftover
        // route under the page would be noticed.
        QTRY_COMPARE(nav()->topRoute(), Routes::notification);
        QCOMPARE(states, QStringList({ "deleting", "deleted" }));
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::layout, Routes::notification }));
        QCOMPARE(requestsTo(m_server, "DELETE", "notification/" + removed.toStdString()).size(), size_t(1));

        // The list starts again from page 1, without the removed notification.
        waitForList();
        // The fresh list may go on to page 2 by itself, so just the first request is compared.
        // value(0) gives an empty string if there is none, which fails the comparison instead of
        // reading past the end.
        QTRY_VERIFY(!page()->cubit()->pagingController->isFetching());
        QCOMPARE(pageRequests(m_server).value(0), QStringLiteral("page=1"));
        const QStringList after = rowIds();
        QVERIFY(!after.contains(removed));
        // With rows a, b, c before and b removed, the list now has to begin with a, c. The
        // neighbours show that just the chosen row went.
        QCOMPARE(after.first(), before.first());
        QCOMPARE(after.at(1), before.at(2));
        disconnect(cubit, &CubitBase::changed, this, nullptr);
    }

    void refusingKeepsTheNotification()
    {
        signInStudent();
        openNotifications();
        waitForList();
        const QStringList before = rowIds();
        answer(0, "noButton");
        QCOMPARE(nav()->topRoute(), Routes::notification);
        // Gives a wrongly queued request the chance to go out, so that its absence below means
        // something.
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "DELETE", "notification/" + before.at(0).toStdString()).empty());
        QVERIFY(page()->cubit()->state().is<NotificationInitial>());
        QCOMPARE(rowIds(), before);
    }

    void failedDeletionKeepsTheDialogAndTheList_data()
    {
        // The message is empty where the server sends no text of its own. That row checks just
        // that one snack appears, not what it says.
        QTest::addColumn<Json>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << Json({ { "status", 500 } }) << QString();
        QTest::newRow("refused") << Json(
            { { "status", 422 }, { "json", { { "status", false }, { "message", "لا يمكن الحذف" } } } })
                                 << QStringLiteral("لا يمكن الحذف");
    }

    void failedDeletionKeepsTheDialogAndTheList()
    {
        QFETCH(Json, fault);
        QFETCH(QString, message);
        signInStudent();
        openNotifications();
        waitForList();
        const QStringList before = rowIds();
        // Adds the request to match. The fault is used once, so a later deletion would be answered
        // normally.
        fault["method"] = "DELETE";
        fault["path"] = "notification/*";
        fault["times"] = 1;
        m_server.setFault(fault);
        answer(0, "yesButton");
        QTRY_VERIFY(page()->cubit()->state().is<NotificationErrorDelete>());
        // The overlay closed; the dialog is still open over the page.
        QTRY_COMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        QCOMPARE(nav()->routeNames(),
                 QStringList({ Routes::layout, Routes::notification, Dialogs::yesOrNoDialog }));
        // The keyboard went back to the dialog with the overlay, so Tab and Esc still work there.
        QWidget* dialog = nav()->topContent();
        QTRY_VERIFY(
            QApplication::focusWidget()
            && (QApplication::focusWidget() == dialog || dialog->isAncestorOf(QApplication::focusWidget())));
        QCOMPARE(snackMessages().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(snackMessages().at(0), message);
        QCOMPARE(requestsTo(m_server, "DELETE", "notification/" + before.at(0).toStdString()).size(),
                 size_t(1));
        // The list is not loaded again after a failure: the log still holds the one request of the
        // opening.
        QCOMPARE(pageRequests(m_server), QStringList({ "page=1" }));
        QCOMPARE(rowIds(), before);
    }

    // Another account's notification stays where it is: the server refuses, and the page treats it
    // like any failed deletion.
    void anotherAccountsNotificationCannotBeDeleted()
    {
        // The identifier is taken while signed in as the student, because the second account could
        // not read it from the server.
        signInStudent();
        const std::vector<DataNotfiy> students = serverPage(1);
        QVERIFY(!students.empty());
        const QString foreign = *students.front().id;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("nosy@example.com"), QStringLiteral("0570009999")));
        m_server.clearRequests();
        // The new account's first page is made to list the student's notification. The page then
        // offers a deletion that the server itself has to refuse, and the deletion request is not
        // altered by a fault.
        Json body = pageBody(1, 1);
        body["data"][0]["id"] = foreign.toStdString();
        m_server.setFault(
            { { "method", "GET" }, { "path", "notification" }, { "times", 1 }, { "json", body } });
        openNotifications();
        waitForList();
        answer(0, "yesButton");
        QTRY_VERIFY(page()->cubit()->state().is<NotificationErrorDelete>());
        QCOMPARE(snackMessages(), QStringList({ "الإشعار غير موجود" }));
        QTRY_COMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);

        // The student still has it.
        closeClient();
        // A fresh client signs in as the student again and reads the list from the server, since
        // the page of the other account says nothing about what the student still holds.
        QVERIFY(newClientWithDevice());
        signInStudent();
        const std::vector<DataNotfiy> still = serverPage(1);
        QVERIFY(!still.empty());
        QCOMPARE(*still.front().id, foreign);
    }

    // The close mark is a button for the keyboard and for screen readers as well: it opens the same
    // confirmation for the same notification.
    void deleteWithoutTheMouse_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Enter on the close mark, reached with Tab") << "enter";
        QTest::newRow("the Delete key") << "delete key";
        QTest::newRow("a screen reader's press") << "screen reader";
    }

    // All three ways aim at the second row and not the first, so a deletion that ignored the
    // chosen row would send the wrong identifier and fail at the end.
    void deleteWithoutTheMouse()
    {
        QFETCH(QString, way);
        signInStudent();
        openNotifications();
        waitForList();
        const QStringList ids = rowIds();
        QVERIFY(ids.size() > 1);
        if (way == QLatin1String("screen reader")) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
            QVERIFY(list);
            // The list offers each row as a child, and the row offers the close mark as its single
            // child. A screen reader gets to the button this way, without focus or pointer.
            QAccessibleInterface* row = list->child(1);
            QVERIFY(row);
            QCOMPARE(row->role(), QAccessible::ListItem);
            QCOMPARE(row->text(QAccessible::Name),
                     page()->cubit()->pagingController->itemAt(1).data->title.value());
            QCOMPARE(row->childCount(), 1);
            QAccessibleInterface* button = row->child(0);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), QStringLiteral("حذف الإشعار"));
            QVERIFY(button->actionInterface());
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // Presses Tab until the list has the focus, 20 times at most, so a list that cannot be
            // reached fails the check below instead of looping. When nothing has the focus yet,
            // the key goes to the window.
            for (int i = 0; i < 20 && !view()->hasFocus(); ++i) {
                QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : m_app.get();
                QTest::keyClick(from, Qt::Key_Tab);
            }
            QVERIFY(view()->hasFocus());
            QCOMPARE(view()->currentIndex().row(), 0);
            // The rows are read, not opened: the keyboard is on the close mark of the current row.
            QCOMPARE(page()->delegate()->focusedPart(view(), view()->currentIndex()),
                     NotificationItemDelegate::deleteAction);
            // Down moves to the next row and not to another part of the same one, so a single
            // press leads from the first close mark to the second.
            QTest::keyClick(view(), Qt::Key_Down);
            QCOMPARE(view()->currentIndex().row(), 1);
            QTest::keyClick(view(), way == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_Delete);
        }
        QCOMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        // The server refuses this once, so the list stays as it is for the tests after this one.
        m_server.setFault(
            { { "method", "DELETE" }, { "path", "notification/*" }, { "times", 1 }, { "status", 500 } });
        click(nav()->topContent()->findChild<QAbstractButton*>(QStringLiteral("yesButton")));
        QTRY_VERIFY(page()->cubit()->state().is<NotificationErrorDelete>());
        QCOMPARE(requestsTo(m_server, "DELETE", "notification/" + ids.at(1).toStdString()).size(), size_t(1));
    }

    // A guest's page has neither a controller nor a list, so nothing can ask the server, and the
    // prompt takes their place.
    void guestSeesTheSignInPrompt()
    {
        QVERIFY(Utiles::userToken.isEmpty());
        openNotifications();
        QCOMPARE(nav()->topRoute(), Routes::notification);
        QVERIFY(!page()->cubit()->pagingController);
        QVERIFY(!page()->list());
        auto* prompt = find<UnAuthenticatedScreen>(QStringLiteral("unAuthenticatedScreen"));
        QVERIFY(prompt && prompt->isVisible());
        QCOMPARE(find<CustomText>(QStringLiteral("loginFirstText"))->text(),
                 QStringLiteral("يجب تسجيل الدخول أولاً"));
        QCOMPARE(find<AppBarWidget>(QStringLiteral("appBarWidget"))->title(), QStringLiteral("الأشعارات"));
        QCoreApplication::processEvents();
        QVERIFY(requestsTo(m_server, "GET", "notification").empty());
        // Leaving again is harmless.
        nav()->pop();
        QCOMPARE(nav()->topRoute(), Routes::layout);
        // Carries out pending deleteLater calls now, so a page waiting for its destruction is
        // destroyed here. Any trouble or late request from it then shows within this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(requestsTo(m_server, "GET", "notification").empty());
        // The prompt leads to the sign-in page.
        nav()->pushNamed(Routes::notification);
        click(QStringLiteral("unAuthLoginButton"));
        QCOMPARE(nav()->topRoute(), Routes::authScreen);
    }

    void screenshots_data() { addShotWidths({ 800, 1400 }); }

    void screenshots()
    {
        QFETCH(int, width);
        // Declares dir for the rest of the test, or skips the test when no folder is given.
        SHOTS_DIR_OR_SKIP(dir);
        const QSize size(width, width * 5 / 8);
        signInStudent();
        // Six made-up cards, so the pictures do not depend on what earlier tests have deleted. The
        // second has the other stripe, the third a body too long for two lines, and the fourth no
        // content.
        Json body = pageBody(1, 6);
        body["data"][1]["data"]["is_accepted"] = false;
        body["data"][2]["data"]["body"]
            = "نص طويل جداً يصف ما حدث في الدورة بالتفصيل حتى لا يتسع له سطر واحد في البطاقة، "
              "ويستمر أكثر ليظهر كيف يقطع النص في سطره الثاني";
        body["data"][3].erase("data");
        m_server.setFault(
            { { "method", "GET" }, { "path", "notification" }, { "times", 1 }, { "json", body } });
        openNotifications(size);
        waitForList();
        QTest::mouseMove(m_app.get(), QPoint(size.width() / 2, size.height() - 4));
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-%1.png").arg(width)));
        // The pointer over the second row's close mark, then the keyboard on the third row's.
        QTest::mouseMove(view()->viewport(), card(1).closeRect.center());
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-hover-%1.png").arg(width)));
        // The pointer leaves the card first, so the next picture shows the keyboard's mark without
        // the hover.
        QTest::mouseMove(m_app.get(), QPoint(size.width() / 2, size.height() - 4));
        // Setting the focus on a widget that already has it does nothing. Clearing it first makes
        // the list receive it as if from Tab.
        view()->clearFocus();
        view()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::keyClick(view(), Qt::Key_Down);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-keyboard-%1.png").arg(width)));
        clickDelete(0);
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-delete-%1.png").arg(width)));
        // The first pop closes the unanswered dialog, so nothing is deleted, and the second leaves
        // the page. The fault below then applies to a new opening.
        nav()->pop();
        nav()->pop();
        m_server.setFault({ { "method", "GET" },
                            { "path", "notification" },
                            { "times", 1 },
                            { "remove", Json::array({ "/data" }) } });
        nav()->pushNamed(Routes::notification);
        QTRY_COMPARE(page()->list()->shown(), PagedListView::Shown::noItems);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-empty-%1.png").arg(width)));
        // The token is removed before the page is pushed again, so this new page is built for a
        // guest.
        Utiles::removeToken();
        nav()->pushNamed(Routes::notification);
        QTest::qWait(100);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/notifications-guest-%1.png").arg(width)));
    }
};

// Supplies main() and runs the slots in the order they are declared, which matters because the
// server keeps changes from one test to the next.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
