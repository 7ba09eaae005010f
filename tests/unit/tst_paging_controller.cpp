/*
 * Tests a list model that loads its rows page by page, using a source whose answers are released
 * by hand. The controller calls a fetch coroutine with a page number; the coroutine notes the
 * number and suspends, and the test later resumes it to hand over rows or throw. The tests then
 * compare rows, status and the pages asked for. Suspended fetches are resumed oldest first, so a
 * page can be made to arrive after a refresh or after the controller is gone. The source has to
 * outlive both the controller and the suspended fetches.
 */
#include "core/utils/paging_controller.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>
#include <stdexcept>

namespace {

// A page source whose answers the test releases by hand, so a page can be kept "on the line"
// while the list is refreshed.
class PageSource
{
public:
    int total = 15;
    int perPage = 10;
    QSet<int> failing;
    QList<int> requested;

    struct Hold
    {
        PageSource* source;
        // Being never ready forces a suspension even when the answer is known, so no page arrives
        // inside the call that asked for it.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { source->m_held.append(h); }
        void await_resume() const noexcept { }
    };

    QCoro::Task<std::vector<int>> fetch(int page)
    {
        // QCoro::Task starts running at once, so the page is noted here before the controller's
        // call returns, and tests can check it straight after.
        requested.append(page);
        co_await Hold { this };
        // Read after the resume: what counts is the set at release time, not at request time.
        if (failing.contains(page))
            throw std::runtime_error("page failed");
        std::vector<int> items;
        // With 15 items, page 1 gives 0 to 9 and page 2 gives 10 to 14. Page 3 would start at 20,
        // past the total, so it comes back empty.
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
            items.push_back(i);
        co_return items;
    }

    int held() const { return int(m_held.size()); }
    // Answers the oldest request still waiting.
    void releaseOne()
    {
        // On an empty list the check fails and returns before takeFirst() is reached.
        QVERIFY(!m_held.isEmpty());
        // Taken off the list before resuming, because the resumed code may ask for another page
        // and append to the same list.
        auto h = m_held.takeFirst();
        h.resume();
    }
    void releaseAll()
    {
        // The list is looked at again each round, so fetches added during a resume are released
        // too.
        while (!m_held.isEmpty())
            releaseOne();
    }

private:
    QList<std::coroutine_handle<>> m_held;
};

using Status = PagingControllerBase::Status;

} // namespace

class TestPagingController : public QObject
{
    Q_OBJECT

    std::unique_ptr<PageSource> source;
    std::unique_ptr<PagingController<int>> controller;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void make()
    {
        source = std::make_unique<PageSource>();
        PageSource* s = source.get();
        // The lambda holds a plain pointer to the source, so the source may only be destroyed
        // after the controller.
        controller = std::make_unique<PagingController<int>>([s](int page) { return s->fetch(page); });
    }
    void attachTester()
    {
        tester = std::make_unique<QAbstractItemModelTester>(
            controller.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

private Q_SLOTS:
    void init() { make(); }
    void cleanup()
    {
        // A page still held then ends with items instead of an exception.
        if (source)
            source->failing.clear();
        // Let held fetches end before their controller goes.
        if (source)
            source->releaseAll();
        // The tester watches the controller, and the controller's callback points to the source,
        // so they are destroyed in that order.
        tester.reset();
        controller.reset();
        source.reset();
    }

    // Creating the controller sends no request, though the status already reads loadingFirstPage.
    // The first fetchMore() asks for page 1, and while that is pending neither start() nor a shown
    // row may ask again.
    void firstPageOnlyWhenAsked()
    {
        QVERIFY(source->requested.isEmpty());
        QCOMPARE(controller->status(), Status::loadingFirstPage);
        QCOMPARE(controller->nextIntPageKey(), 1);
        QVERIFY(!controller->lastPageIsEmpty());
        QVERIFY(controller->canFetchMore(QModelIndex()));
        controller->fetchMore(QModelIndex());
        QCOMPARE(source->requested, QList<int>({ 1 }));
        QVERIFY(!controller->canFetchMore(QModelIndex())); // one request at a time
        controller->start();
        controller->notifyItemShown(0);
        QCOMPARE(source->requested, QList<int>({ 1 }));
    }

    // Only an empty page ends the list, not a short one: the pages bring 10, 5 and 0 items, so 15
    // items cost three requests.
    void fifteenItemsTakeThreePages()
    {
        attachTester();
        QSignalSpy statusSpy(controller.get(), &PagingControllerBase::statusChanged);
        controller->start();
        QCOMPARE(source->requested, QList<int>({ 1 }));
        source->releaseOne();
        QCOMPARE(controller->rowCount(), 10);
        QCOMPARE(controller->status(), Status::ongoing);
        QCOMPARE(controller->nextIntPageKey(), 2);

        controller->notifyItemShown(6); // more than three rows before the end
        QCOMPARE(source->requested, QList<int>({ 1 }));
        // With 10 rows, row 6 is 10 - 6 = 4 from the end and too early; row 7 is 10 - 7 = 3 and
        // triggers page 2.
        controller->notifyItemShown(7);
        QCOMPARE(source->requested, QList<int>({ 1, 2 }));
        controller->notifyItemShown(9); // already on its way
        QCOMPARE(source->requested, QList<int>({ 1, 2 }));
        source->releaseOne();
        QCOMPARE(controller->rowCount(), 15);

        controller->notifyItemShown(14);
        QCOMPARE(source->requested, QList<int>({ 1, 2, 3 }));
        source->releaseOne();
        QCOMPARE(controller->rowCount(), 15);
        QCOMPARE(controller->status(), Status::completed);
        QVERIFY(controller->lastPageIsEmpty());
        // The empty page 3 still counts as loaded, so it is among the keys and the next key moves
        // on to 4.
        QCOMPARE(controller->nextIntPageKey(), 4);
        QCOMPARE(controller->pageKeys(), QList<int>({ 1, 2, 3 }));

        // The list has ended: nothing more is asked for.
        controller->notifyItemShown(14);
        QVERIFY(!controller->canFetchMore(QModelIndex()));
        controller->fetchMore(QModelIndex());
        QCOMPARE(source->requested, QList<int>({ 1, 2, 3 }));
        // Loading to ongoing and ongoing to completed make two changes; the lower bound leaves
        // room for more.
        QVERIFY(statusSpy.count() >= 2);

        QCOMPARE(controller->items().size(), std::size_t(15));
        QCOMPARE(controller->itemAt(12), 12);
        QCOMPARE(controller->data(controller->index(12), Qt::UserRole).toInt(), 12);
        QVERIFY(!controller->data(controller->index(15), Qt::UserRole).isValid());
    }

    void emptyFirstPage()
    {
        attachTester();
        source->total = 0;
        controller->start();
        source->releaseOne();
        // An empty first page has a status of its own, apart from completed, and it also stops
        // further requests.
        QCOMPARE(controller->status(), Status::noItemsFound);
        QCOMPARE(controller->rowCount(), 0);
        controller->notifyItemShown(0);
        controller->fetchMore(QModelIndex());
        QCOMPARE(source->requested, QList<int>({ 1 }));
    }

    void failedPage_data()
    {
        QTest::addColumn<int>("failingPage");
        QTest::addColumn<int>("rowsKept");
        QTest::addColumn<Status>("errorStatus");
        QTest::newRow("first page") << 1 << 0 << Status::firstPageError;
        QTest::newRow("second page") << 2 << 10 << Status::subsequentPageError;
    }

    void failedPage()
    {
        QFETCH(int, failingPage);
        QFETCH(int, rowsKept);
        QFETCH(Status, errorStatus);
        attachTester();
        source->failing = { failingPage };
        controller->start();
        source->releaseOne();
        // Page 2 is only asked for once a row near the end of page 1 is shown, so this case needs
        // a second trigger and release.
        if (failingPage == 2) {
            controller->notifyItemShown(9);
            source->releaseOne();
        }
        QCOMPARE(controller->status(), errorStatus);
        QCOMPARE(controller->rowCount(), rowsKept);
        QVERIFY(!controller->errorText().isEmpty());

        // Nothing further is asked for until a retry.
        const QList<int> before = source->requested;
        // In the first-page case rowsKept is 0, so this passes row -1, which must not cause a
        // request either.
        controller->notifyItemShown(rowsKept - 1);
        controller->fetchMore(QModelIndex());
        QVERIFY(!controller->canFetchMore(QModelIndex()));
        QCOMPARE(source->requested, before);

        source->failing.clear();
        controller->retryLastFailedRequest();
        QCOMPARE(source->requested.last(), failingPage);
        QCOMPARE(source->requested.size(), before.size() + 1);
        source->releaseOne();
        // A retry repeats just the failed page and keeps earlier rows: 10 after page 1, or 10 + 5
        // = 15 after page 2.
        QCOMPARE(controller->rowCount(), failingPage == 1 ? 10 : 15);
        QVERIFY(controller->status() == Status::ongoing);
    }

    void refreshAfterFailureStartsAgain()
    {
        attachTester();
        source->failing = { 2 };
        controller->start();
        source->releaseOne();
        controller->notifyItemShown(9);
        source->releaseOne();
        QCOMPARE(controller->status(), Status::subsequentPageError);

        source->failing.clear();
        // Refreshing drops the rows and the error, then asks for page 1 at once rather than
        // retrying page 2.
        controller->refresh();
        QCOMPARE(controller->rowCount(), 0);
        QCOMPARE(controller->status(), Status::loadingFirstPage);
        QCOMPARE(source->requested, QList<int>({ 1, 2, 1 }));
        source->releaseOne();
        QCOMPARE(controller->rowCount(), 10);
        QCOMPARE(controller->pageKeys(), QList<int>({ 1 }));
    }

    void refreshIgnoresPageInFlight()
    {
        attachTester();
        controller->start();
        source->releaseOne();
        controller->notifyItemShown(9);
        QCOMPARE(source->requested, QList<int>({ 1, 2 }));

        controller->refresh(); // page 2 is still on its way
        QCOMPARE(controller->rowCount(), 0);
        QCOMPARE(source->requested, QList<int>({ 1, 2, 1 }));
        QCOMPARE(source->held(), 2);

        // Requests are answered oldest first, so this is the page from before the refresh. Its
        // rows must be dropped, and isFetching() must stay true because the new page 1 is still
        // pending.
        source->releaseOne(); // the late page 2
        QCOMPARE(controller->rowCount(), 0);
        QCOMPARE(controller->status(), Status::loadingFirstPage);
        QVERIFY(controller->isFetching());

        source->releaseOne(); // the fresh page 1
        QCOMPARE(controller->rowCount(), 10);
        QCOMPARE(controller->itemAt(0), 0);
        QCOMPARE(controller->nextIntPageKey(), 2);
        QCOMPARE(controller->status(), Status::ongoing);
    }

    void refreshBeforeStartWaitsForTheView()
    {
        // Nothing had been asked for yet, so the refresh sends no request of its own; the first
        // shown row does.
        controller->refresh();
        QVERIFY(source->requested.isEmpty());
        controller->notifyItemShown(0);
        QCOMPARE(source->requested, QList<int>({ 1 }));
    }

    void closedListIgnoresLatePage()
    {
        controller->start();
        QCOMPARE(source->held(), 1);
        // Only the controller goes; the source stays alive because the suspended fetch still reads
        // it when resumed.
        controller.reset();
        source->releaseOne(); // must not touch the destroyed controller
        QCOMPARE(source->requested, QList<int>({ 1 }));
    }
};

// No test needs a window, so a QCoreApplication is enough. The .moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPagingController)
#include "tst_paging_controller.moc"
