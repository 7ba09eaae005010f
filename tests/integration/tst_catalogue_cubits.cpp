// The catalogue's state holders against the demo academy server: the home page's holder and its
// states, the categories screen's holder, and the course list's holder with its paging controller
// (requests per mode, category and search; paging to the end; failed and unreadable pages).
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/screens/categories/cubit/categories_cubit.h"
#include "presentation/screens/courses/cubit/courses_cubit.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "support/client_env.h"
#include "support/demo_server.h"
#include "support/request_log.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using njson = nlohmann::json;
using Status = PagingControllerBase::Status;

namespace {

// "GET course?page=1&category=12" for every logged request, in order.
QStringList requestLines(const njson& log)
{
    // An entry whose query text is empty gets no question mark, so a plain request reads "GET
    // home". The order of the log is kept, which lets tests compare whole request sequences with
    // one check.
    QStringList lines;
    for (const auto& entry : log) {
        const QString query = queryText(entry);
        lines << QString::fromStdString(entry["method"].get<std::string>()) + u' '
                + QString::fromStdString(entry["path"].get<std::string>())
                + (query.isEmpty() ? QString() : u'?' + query);
    }
    return lines;
}

// The data tables write "-" for an absent value so that an empty string can still be passed as a
// present one. "-" gives nullopt, while "" gives an optional holding "".
std::optional<QString> optionalText(const QString& value)
{
    return value == QLatin1String("-") ? std::nullopt : std::optional<QString>(value);
}

} // namespace

// The tests share one running server and one client environment, both reset by init(), so no test
// depends on another's faults or log. A typical test sets a fault, creates its own holder, starts
// a call and waits for it, then checks the state, the kept data, the messages shown and the exact
// requests logged.
class TestCatalogueCubits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once. When a check fails in initTestCase, Qt Test runs none of the test functions, so a
    // server that did not start gives one clear failure.
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        // Qt Test calls init() before each data row as well as each plain test. The request log is
        // emptied last, so the exact comparisons in the tests start from an empty list.
        m_env.setUp(m_server.apiBase());
        m_server.clearFaults();
        m_server.clearRequests();
    }

    // Also runs after a failed check, because a failing QVERIFY or QCOMPARE merely returns from
    // the test function.
    void cleanup() { m_env.tearDown(); }

    // ---- HomePageCubit ---------------------------------------------------------------------

    void homeLoadsAndKeepsActiveBanners()
    {
        HomePageCubit cubit;
        QVERIFY(cubit.state().is<HomePageInitial>());
        QVERIFY(!cubit.homeModel);
        QList<bool> loadingSeen;
        // Records at each change whether the holder is loading. The expected { true, false }
        // therefore proves exactly two changes, loading first, and the check after it shows that
        // the second one was LoadedHome.
        connect(&cubit, &CubitBase::changed, this, [&] { loadingSeen << cubit.state().is<LoadingHome>(); });

        await(cubit.initHome());

        QCOMPARE(loadingSeen, QList<bool>({ true, false }));
        QVERIFY(cubit.state().is<LoadedHome>());
        QVERIFY(cubit.homeModel);
        QCOMPARE(cubit.categories, *cubit.homeModel->categories);
        // Only the active banners, in the server's order.
        std::vector<BannerModel> active;
        for (const BannerModel& b : *cubit.homeModel->banners)
            if (b.isActive)
                active.push_back(b);
        // Guards the comparison below: if the demo data had no inactive banner, a holder that
        // copied the list unfiltered would pass too. The non-empty check covers the opposite case,
        // where everything was dropped.
        QVERIFY(active.size() < cubit.homeModel->banners->size());
        QCOMPARE(cubit.banners, active);
        QVERIFY(!cubit.banners.empty());
        QCOMPARE(requestLines(m_server.requests()), QStringList({ "GET home" }));
    }

    void homeBannerLists_data()
    {
        QTest::addColumn<QString>("fault"); // the fault's "patch"/"remove" part as JSON text
        // The number of banners expected to be left. -1 marks the row that checks missing
        // categories instead.
        QTest::addColumn<int>("banners");
        QTest::newRow("no banners key") << R"({"remove":["/banners"]})" << 0;
        QTest::newRow("banners null") << R"({"patch":[{"pointer":"/banners","value":null}]})" << 0;
        // The number 0 and the text "1" both count as inactive, so neither of the two banners is
        // left.
        QTest::newRow("all inactive")
            << R"({"patch":[{"pointer":"/banners","value":[{"media_url":"a.png","is_active":0},{"media_url":"b.png","is_active":"1"}]}]})"
            << 0;
        // Of the four entries the number 1 and the value true are kept. The text "1" and the entry
        // without the key are dropped, which gives 2.
        QTest::newRow("1 and true only")
            << R"({"patch":[{"pointer":"/banners","value":[{"is_active":1},{"is_active":"1"},{"is_active":true},{}]}]})"
            << 2;
        QTest::newRow("no categories key") << R"({"remove":["/categories"]})" << -1;
    }

    void homeBannerLists()
    {
        QFETCH(QString, fault);
        QFETCH(int, banners);
        // A row carries only its patch or remove part. The request it applies to is added here,
        // and "times" 1 lets it act on a single request.
        njson spec = njson::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = "home";
        spec["times"] = 1;
        m_server.setFault(spec);
        HomePageCubit cubit;
        await(cubit.initHome());
        QVERIFY(cubit.state().is<LoadedHome>());
        if (banners >= 0) {
            QCOMPARE(int(cubit.banners.size()), banners);
            QVERIFY(!cubit.categories.empty());
        } else {
            // A missing key leaves the model's optional unset, and the holder turns that into an
            // empty list while the load still counts as successful.
            QVERIFY(cubit.categories.empty());
            QVERIFY(!cubit.homeModel->categories.has_value());
        }
    }

    void failedRefreshKeepsOldData_data()
    {
        QTest::addColumn<QString>("fault");
        // How many failure messages the second load must put up.
        QTest::addColumn<int>("snacks");
        QTest::newRow("server error") << R"({"method":"GET","path":"home","status":500,"times":1})" << 1;
        QTest::newRow("status false")
            << R"({"method":"GET","path":"home","times":1,"json":{"status":false,"message":"تعذر التحميل"}})"
            << 1;
        // One fractional lessons_count is enough to fail the whole home load, and it puts up a
        // message. An unreadable first page of the course list puts up none, as
        // unreadableFirstPageFailsWithRetry checks.
        QTest::newRow("unreadable course")
            << R"({"method":"GET","path":"home","times":1,"patch":[{"pointer":"/featured_courses/0/lessons_count","value":3.5}]})"
            << 1;
    }

    void failedRefreshKeepsOldData()
    {
        QFETCH(QString, fault);
        QFETCH(int, snacks);
        HomePageCubit cubit;
        await(cubit.initHome());
        QVERIFY(cubit.state().is<LoadedHome>());
        // Copies of what the first load left, taken before the failing refresh so that they can be
        // compared with the holder afterwards.
        const auto model = cubit.homeModel;
        const auto categories = cubit.categories;
        const auto banners = cubit.banners;
        QVERIFY(!categories.empty() && !banners.empty());

        // The fault is set only now because it acts once and the first load would have used it up.
        // Clearing the feedback makes the count below cover the second load alone.
        m_server.setFault(njson::parse(fault.toStdString()));
        m_env.feedback.clear();
        await(cubit.initHome());
        QVERIFY(cubit.state().is<ErrorState>());
        QCOMPARE(cubit.homeModel, model);
        QCOMPARE(cubit.categories, categories);
        QCOMPARE(cubit.banners, banners);
        QCOMPARE(m_env.feedback.failedMessages().size(), snacks);

        // The next refresh loads again.
        await(cubit.initHome());
        QVERIFY(cubit.state().is<LoadedHome>());
        // The model must differ from the one kept through the failure, which shows that the
        // refresh replaced it and did not just switch the state back to loaded.
        QVERIFY(cubit.homeModel != model);
    }

    void firstLoadFailing()
    {
        // With no earlier load there is nothing to keep, so the holder must end in ErrorState with
        // no model and both lists empty.
        m_server.setFault({ { "method", "GET" }, { "path", "home" }, { "status", 503 }, { "times", 1 } });
        HomePageCubit cubit;
        await(cubit.initHome());
        QVERIFY(cubit.state().is<ErrorState>());
        QVERIFY(!cubit.homeModel);
        QVERIFY(cubit.categories.empty());
        QVERIFY(cubit.banners.empty());
    }

    void overlappingLoadsBothApply()
    {
        HomePageCubit cubit;
        int loaded = 0;
        // Counts the changes at which the holder stands in LoadedHome. Other changes add 0, so
        // their number does not matter here.
        connect(&cubit, &CubitBase::changed, this, [&] { loaded += cubit.state().is<LoadedHome>() ? 1 : 0; });
        // Both calls are made before either is awaited. Two loaded changes and two logged requests
        // show that the second call neither joins nor cancels the first.
        auto first = cubit.initHome();
        auto second = cubit.initHome();
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(loaded, 2);
        QCOMPARE(requestLines(m_server.requests()), QStringList({ "GET home", "GET home" }));
    }

    void homeHolderIsApplicationWide()
    {
        // Nothing was provided on this context, so the lookup must end at the application's own
        // holder. The addresses are compared, since an equal copy would not be the same holder.
        QObject context;
        QCOMPARE(&HomePageCubit::get(&context), &AppHolders::get<HomePageCubit>());
    }

    // ---- CategoriesCubit -------------------------------------------------------------------

    void categoriesLoad()
    {
        CategoriesCubit cubit;
        QVERIFY(cubit.state().is<CategoriesInitialState>());
        QStringList seen;
        connect(&cubit, &CubitBase::changed, this, [&] {
            // Turns each state into a word so that the order can be compared as a list. A state
            // outside the three shows up as "other" and fails the comparison.
            seen << (cubit.state().is<GetCategoriesLoadingState>()       ? "loading"
                         : cubit.state().is<GetCategoriesSuccessState>() ? "success"
                         : cubit.state().is<GetCategoriesErrorState>()   ? "error"
                                                                         : "other");
        });
        await(cubit.getCategories());
        QCOMPARE(seen, QStringList({ "loading", "success" }));
        QVERIFY(!cubit.categories.empty());
        QVERIFY(cubit.categories.front().id.has_value());
        QCOMPARE(requestLines(m_server.requests()), QStringList({ "GET categories" }));
        const auto before = cubit.categories;

        // The second call on the same holder fails. It must pass through loading to error, leave
        // the list of the first call as it was and put up one message.
        m_server.setFault(
            { { "method", "GET" }, { "path", "categories" }, { "status", 500 }, { "times", 1 } });
        seen.clear();
        await(cubit.getCategories());
        QCOMPARE(seen, QStringList({ "loading", "error" }));
        QCOMPARE(cubit.categories, before);
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
    }

    void categoriesEmptyAndUnreadable_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("count");
        // An empty list and a null both count as success with no categories. An id sent as text
        // makes the answer unreadable and ends in the error state.
        QTest::newRow("empty data") << R"([{"pointer":"/data","value":[]}])" << true << 0;
        QTest::newRow("data null") << R"([{"pointer":"/data","value":null}])" << true << 0;
        QTest::newRow("id as text") << R"([{"pointer":"/data/0/id","value":"1"}])" << false << 0;
    }

    void categoriesEmptyAndUnreadable()
    {
        QFETCH(QString, patch);
        QFETCH(bool, success);
        QFETCH(int, count);
        m_server.setFault({ { "method", "GET" },
                            { "path", "categories" },
                            { "times", 1 },
                            { "patch", njson::parse(patch.toStdString()) } });
        CategoriesCubit cubit;
        await(cubit.getCategories());
        // Both states are checked so that a holder still loading, which is in neither, cannot pass
        // the failing row.
        QCOMPARE(cubit.state().is<GetCategoriesSuccessState>(), success);
        QCOMPARE(cubit.state().is<GetCategoriesErrorState>(), !success);
        // The failing row expects 0 because this holder is new and had no earlier list to keep.
        QCOMPARE(int(cubit.categories.size()), count);
    }

    void closedCategoriesHolderPublishesNothing()
    {
        // The delay keeps the answer outstanding while the holder is closed below.
        m_server.setFault(
            { { "method", "GET" }, { "path", "categories" }, { "delay_ms", 50 }, { "times", 1 } });
        // Allocated on the heap because the test deletes the holder itself while a call is still
        // under way.
        auto* cubit = new CategoriesCubit;
        QSignalSpy changed(cubit, &CubitBase::changed);
        auto task = cubit->getCategories();
        // The loading state is published before getCategories() returns, so one change is already
        // counted. After close() the count must stay at 1 and the state must stay at loading,
        // although the task still runs to its end.
        QCOMPARE(changed.size(), 1);
        cubit->close();
        await(std::move(task));
        QCOMPARE(changed.size(), 1);
        QVERIFY(cubit->state().is<GetCategoriesLoadingState>());
        // A holder deleted with its page while the call is under way is not touched afterwards.
        m_server.setFault(
            { { "method", "GET" }, { "path", "categories" }, { "delay_ms", 50 }, { "times", 1 } });
        // The task belongs to the test and outlives the holder. No comparison follows the last
        // await: the point is that the task finishes after the holder is gone.
        auto late = cubit->getCategories();
        delete cubit;
        await(std::move(late));
    }

    // ---- CoursesCubit ----------------------------------------------------------------------

    void screenTitle_data()
    {
        // The rows fix the order of choice: a title that is present and not empty wins, then the
        // mode decides, and a mode that is not recognised gets the heading for all courses.
        QTest::addColumn<QString>("title"); // "-": absent
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("category title") << "برمجة"
                                        << "all"
                                        << "دورات برمجة";
        QTest::newRow("title wins over mode") << "برمجة"
                                              << "featured"
                                              << "دورات برمجة";
        // An empty title counts as absent, so the mode picks the heading.
        QTest::newRow("empty title, latest") << ""
                                             << "latest"
                                             << "أحدث الدورات";
        QTest::newRow("latest") << "-"
                                << "latest"
                                << "أحدث الدورات";
        QTest::newRow("featured") << "-"
                                  << "featured"
                                  << "الدورات المميزة";
        QTest::newRow("all") << "-"
                             << "all"
                             << "جميع الدورات";
        // Modes are matched with their case: "Featured" is not "featured" and falls back to the
        // general heading.
        QTest::newRow("unknown mode") << "-"
                                      << "Featured"
                                      << "جميع الدورات";
    }

    void screenTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        QCOMPARE(CoursesCubit::screenTitle(optionalText(title), mode), expected);
    }

    void courseListRequests_data()
    {
        QTest::addColumn<QString>("categoryId"); // "-": absent
        QTest::addColumn<QString>("mode"); // "-": absent
        QTest::addColumn<QString>("search"); // "-": no search after the first page
        // The whole expected log. Rows with a search list two requests, because a search loads
        // page 1 again.
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("no arguments") << "-"
                                      << "-"
                                      << "-" << QStringList({ "GET course?page=1" });
        QTest::newRow("category 12") << "12"
                                     << "all"
                                     << "-" << QStringList({ "GET course?page=1&category=12" });
        // "latest" changes the heading but not the request, which is the same as for "all".
        QTest::newRow("latest is all") << "-"
                                       << "latest"
                                       << "-" << QStringList({ "GET course?page=1" });
        // An id that is not a number is left out of the query, and the list loads without a
        // category.
        QTest::newRow("category that does not parse") << "x7"
                                                      << "all"
                                                      << "-" << QStringList({ "GET course?page=1" });
        QTest::newRow("search on a category")
            << "2"
            << "all"
            << "دورة"
            << QStringList({ "GET course?page=1&category=2", "GET course?page=1&search=دورة&category=2" });
        // An empty search sends no search parameter, yet it still reloads page 1.
        QTest::newRow("empty search")
            << "2"
            << "all"
            << "" << QStringList({ "GET course?page=1&category=2", "GET course?page=1&category=2" });
        // The spaces around the text must reach the server untrimmed.
        QTest::newRow("text kept as typed")
            << "-"
            << "all"
            << " a " << QStringList({ "GET course?page=1", "GET course?page=1&search= a " });
        // Featured courses have their own path, which gets neither parameter. A search there still
        // causes a second request, identical to the first.
        QTest::newRow("featured ignores category and search")
            << "3"
            << "featured"
            << "دورة" << QStringList({ "GET featured-courses?page=1", "GET featured-courses?page=1" });
    }

    void courseListRequests()
    {
        QFETCH(QString, categoryId);
        QFETCH(QString, mode);
        QFETCH(QString, search);
        QFETCH(QStringList, requests);
        CoursesCubit cubit;
        QVERIFY(cubit.state().is<CoursesInitialState>());
        // The controller exists only after this call. The state turns to loaded before any page
        // has been asked for, because the progress of the pages is told by the controller's
        // status.
        cubit.initCoursesScreen(optionalText(categoryId), optionalText(mode));
        QVERIFY(cubit.state().is<CoursesLoadedState>());
        QCOMPARE(cubit.mode, mode == QLatin1String("-") ? QStringLiteral("all") : mode);
        auto* controller = cubit.courseController;
        QVERIFY(controller);
        // Checks the model's indexes and signals while rows come and go, and reports a breach as a
        // failure of the running test.
        QAbstractItemModelTester tester(controller, QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller->start();
        QTRY_VERIFY(!controller->isFetching() && controller->status() != Status::loadingFirstPage);
        if (search != QLatin1String("-")) {
            cubit.searchCourses(search);
            QCOMPARE(cubit.searchText, search);
            // The same wait as after start(): no page under way and the first page no longer
            // loading. Comparing the log sooner could miss the second request.
            QTRY_VERIFY(!controller->isFetching() && controller->status() != Status::loadingFirstPage);
        }
        QCOMPARE(requestLines(m_server.requests()), requests);
    }

    // Pages 1, 2, ... until one comes back empty: ceil(n / 10) + 1 requests for n courses.
    void pagesThroughToTheEnd()
    {
        // Asks the repository directly for page 1, to learn the total and to have courses to
        // compare with. The log is cleared afterwards so that this request does not count among
        // the controller's.
        const auto probe = await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt));
        QVERIFY(probe && probe->meta && probe->meta->total);
        const int total = int(*probe->meta->total);
        QVERIFY(total > 10); // spans several pages
        m_server.clearRequests();

        CoursesCubit cubit;
        cubit.initCoursesScreen(std::nullopt, QStringLiteral("latest"));
        auto* controller = cubit.courseController;
        QAbstractItemModelTester tester(controller, QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller->start();
        // Each pass waits for one page and then reports the last row as shown, which asks for the
        // next page. The limit of 100 stops a list that does not end, and the status check after
        // the loop then fails.
        for (int guard = 0; guard < 100; ++guard) {
            QTRY_VERIFY(!controller->isFetching());
            if (controller->status() == Status::completed)
                break;
            // A page that ended in an error fails here at once instead of using up the remaining
            // passes.
            QCOMPARE(controller->status(), Status::ongoing);
            controller->notifyItemShown(controller->rowCount() - 1);
        }
        QCOMPARE(controller->status(), Status::completed);
        QCOMPARE(controller->rowCount(), total);
        QVERIFY(controller->lastPageIsEmpty());
        // Rounds up to whole pages and adds the empty one that ends the list. With 23 courses, (23
        // + 9) / 10 is 3, plus 1 gives 4 requests. With 20 it is 2 plus 1, since a full last page
        // does not show that it is the last.
        const int pages = (total + 9) / 10 + 1;
        QStringList expected;
        for (int p = 1; p <= pages; ++p)
            expected << QStringLiteral("GET course?page=%1").arg(p);
        QCOMPARE(requestLines(m_server.requests()), expected);
        // A finished list asks for nothing more.
        controller->notifyItemShown(controller->rowCount() - 1);
        QVERIFY(!controller->isFetching());
        QCOMPARE(int(m_server.requests().size()), pages);
        // Rows carry the courses themselves.
        QCOMPARE(controller->itemAt(0), probe->data->front());
        // The row's UserRole value must convert to the same course that itemAt() returns.
        QCOMPARE(controller->data(controller->index(0), Qt::UserRole).value<Course>(), probe->data->front());
    }

    void failedFirstPageIsAnEmptyList()
    {
        // A server error on page 1 counts as a page without courses: the status is noItemsFound,
        // not firstPageError, and the user gets a message. The single logged request shows that
        // nothing is retried by itself.
        m_server.setFault({ { "method", "GET" }, { "path", "course" }, { "status", 500 }, { "times", 1 } });
        CoursesCubit cubit;
        cubit.initCoursesScreen(std::nullopt, std::nullopt);
        cubit.courseController->start();
        QTRY_VERIFY(!cubit.courseController->isFetching()
                    && cubit.courseController->status() != Status::loadingFirstPage);
        QCOMPARE(cubit.courseController->status(), Status::noItemsFound);
        QCOMPARE(cubit.courseController->rowCount(), 0);
        QCOMPARE(m_env.feedback.failedMessages(), QStringList({ "Server error." }));
        QCOMPARE(int(m_server.requests().size()), 1);
    }

    void unreadableFirstPageFailsWithRetry_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pointer");
        // JSON text, parsed before use, so the quotes inside the first row's value make the price
        // a string and not a number.
        QTest::addColumn<QString>("value");
        QTest::newRow("price as text") << "all"
                                       << "course"
                                       << "/data/0/price"
                                       << R"("150")";
        // The bad value sits in the second course, yet the whole page fails and no row is shown.
        QTest::newRow("lessons_count 3.5") << "all"
                                           << "course"
                                           << "/data/1/lessons_count"
                                           << "3.5";
        // A course id must not be an integer, while a category id must not be text, as
        // categoriesEmptyAndUnreadable checks.
        QTest::newRow("featured, id as integer") << "featured"
                                                 << "featured-courses"
                                                 << "/data/0/id"
                                                 << "7";
    }

    void unreadableFirstPageFailsWithRetry()
    {
        QFETCH(QString, mode);
        QFETCH(QString, path);
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        // The array is spelled out because braces around text-keyed pairs alone would be read as a
        // JSON object, and the patch is a list.
        m_server.setFault({ { "method", "GET" },
                            { "path", path.toStdString() },
                            { "times", 1 },
                            { "patch",
                              njson::array({ { { "pointer", pointer.toStdString() },
                                               { "value", njson::parse(value.toStdString()) } } }) } });
        CoursesCubit cubit;
        cubit.initCoursesScreen(std::nullopt, mode);
        auto* controller = cubit.courseController;
        controller->start();
        QTRY_COMPARE(controller->status(), Status::firstPageError);
        QCOMPARE(controller->rowCount(), 0);
        // Unlike a server error, an unreadable page puts up no message. It shows only in the
        // controller's status.
        QVERIFY(m_env.feedback.failedMessages().isEmpty());
        // The retry asks for page 1 again; the fault was used up, so it loads.
        controller->retryLastFailedRequest();
        QTRY_COMPARE(controller->status(), Status::ongoing);
        QCOMPARE(controller->rowCount(), 10);
        QCOMPARE(requestLines(m_server.requests()),
                 QStringList({ QStringLiteral("GET %1?page=1").arg(path),
                               QStringLiteral("GET %1?page=1").arg(path) }));
    }

    void unreadableLaterPageKeepsEarlierRows()
    {
        CoursesCubit cubit;
        cubit.initCoursesScreen(std::nullopt, QStringLiteral("all"));
        auto* controller = cubit.courseController;
        controller->start();
        QTRY_COMPARE(controller->status(), Status::ongoing);
        // Set after page 1 has loaded, so it acts on page 2. The price of that page's third course
        // becomes text.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "course" },
              { "times", 1 },
              { "patch", njson::array({ { { "pointer", "/data/2/price" }, { "value", "x" } } }) } });
        controller->notifyItemShown(controller->rowCount() - 1);
        QTRY_COMPARE(controller->status(), Status::subsequentPageError);
        // The 10 rows of page 1 stay and none of the failed page is added, not even the two
        // courses before the bad one.
        QCOMPARE(controller->rowCount(), 10);
        // Nothing more is asked for until a retry or a refresh.
        controller->notifyItemShown(controller->rowCount() - 1);
        // Page 1 and the failed page 2 are the only requests, so showing the last row again did
        // not ask for page 2 a second time.
        QCOMPARE(int(m_server.requests().size()), 2);
        // A search restarts from page 1.
        cubit.searchCourses(QStringLiteral("دورة"));
        QTRY_VERIFY(!controller->isFetching() && controller->status() != Status::loadingFirstPage);
        // The search leaves the error behind and starts over, with page=1 and not page=2 in its
        // request.
        QCOMPARE(requestLines(m_server.requests()).last(), QStringLiteral("GET course?page=1&search=دورة"));
    }

    void closeDisposesTheController()
    {
        m_server.setFault({ { "method", "GET" }, { "path", "course" }, { "delay_ms", 50 }, { "times", 1 } });
        auto* cubit = new CoursesCubit;
        cubit->initCoursesScreen(std::nullopt, std::nullopt);
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without touching the controller.
        QPointer<PagingControllerBase> controller = cubit->courseController;
        controller->start();
        // Makes sure that a page really is under way; otherwise closing would not be tested
        // against an outstanding answer.
        QVERIFY(controller->isFetching());
        cubit->close();
        QVERIFY(cubit->isClosed());
        QVERIFY(!cubit->courseController);
        // Checked straight after close() with no event loop in between, so the controller must be
        // deleted within that call and not later.
        QVERIFY(!controller);
        delete cubit;
        // The page that was under way arrives to nobody.
        QTRY_VERIFY(Utiles::dio().network()->findChildren<QNetworkReply*>().isEmpty());
        // The request did reach the server, so the answer came back after the controller was gone,
        // and no further page was asked for.
        QCOMPARE(int(m_server.requests().size()), 1);
    }

    void pageScopedHolderIsFoundFromItsScope()
    {
        QObject scope;
        // Declared after its parent so that it is destroyed first. Otherwise the parent would try
        // to delete an object that lives on the stack.
        QObject child(&scope);
        CoursesCubit cubit;
        holders::provide(&scope, &cubit);
        // Nothing was provided on the child itself, so the lookup has to find the holder on its
        // parent.
        QCOMPARE(&CoursesCubit::get(&child), &cubit);
        CategoriesCubit categories;
        // A second holder of another type on the same scope: each type must be found on its own.
        holders::provide(&scope, &categories);
        QCOMPARE(&CategoriesCubit::get(&child), &categories);
    }

private:
    // Started once in initTestCase() and kept for all tests. Declared before the environment, so
    // it is destroyed after it.
    DemoServer m_server;
    ClientEnv m_env;
};

// Runs the tests with a QCoreApplication, which gives the event loop that network replies need
// without requiring a display.
QTEST_GUILESS_MAIN(TestCatalogueCubits)
#include "tst_catalogue_cubits.moc"
