// HomeRepo and CoursesRepo against the demo academy server: the requests they send (paths, query
// keys and their order), what they make of the replies, and how failed calls and unreadable
// replies come back.
#include "domain/repo/courses/courses_repo.h"
#include "domain/repo/home/home_repo.h"
#include "support/client_env.h"
#include "support/demo_server.h"
#include "support/request_log.h"

#include <QTest>

using njson = nlohmann::json;

// The data-driven tests hand their column values over through Qt's meta-type system, which is how
// an optional can be a column of courseListRequest_data. The macro specialises a template at
// global scope, so these two lines have to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<std::int64_t>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// True when the operation threw JsonTypeError. The exception is caught inside a coroutine because
// QCoro::waitFor cannot carry one out of its event loop.
QCoro::Task<bool> throwsTypeError(QCoro::Task<std::optional<CoursesModel>> task)
{
    try {
        // Awaiting the task rethrows whatever exception it ended with, so the co_await itself has
        // to stand inside the try. The task can be moved but not copied, hence std::move.
        co_await std::move(task);
    } catch (const JsonTypeError&) {
        co_return true;
    }
    // Reached whenever the task ends without throwing, with or without a page. An ordinary failed
    // call that yields nullopt therefore gives false, which bodyThatIsNotAnObject relies on.
    co_return false;
}

} // namespace

// The slots share one server and one client environment. A typical test arms a fault on the
// server, awaits a repository call, and then looks at up to three things: the returned model, the
// requests the server logged and the snacks the feedback recorder collected. Faults and both
// records outlive a call, so the counts hold only because init() empties them first.
class TestCatalogueRepos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The server must be running before the environment is set up, because setUp() takes the
        // API base from it.
        QVERIFY(m_server.start());
        m_env.setUp(m_server.apiBase());
    }

    // QtTest calls this before every test function and again before every data row. A fault left
    // armed, a logged request or an old snack would otherwise spoil the next row, such as the one
    // that expects a log of exactly one request.
    void init()
    {
        m_server.clearFaults();
        m_server.clearRequests();
        m_env.feedback.clear();
    }

    void cleanupTestCase() { m_env.tearDown(); }

    void courseListRequest_data()
    {
        QTest::addColumn<bool>("featured");
        QTest::addColumn<std::optional<std::int64_t>>("category");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        const std::optional<std::int64_t> none;
        const std::optional<QString> noSearch;
        QTest::newRow("page only") << false << none << 1 << noSearch << "course"
                                   << "page=1";
        QTest::newRow("category") << false << std::optional<std::int64_t>(2) << 1 << noSearch << "course"
                                  << "page=1&category=2";
        // The comparison is on the whole query text, so the order of the keys counts: page, then
        // search, then category. Sending category before search would fail here even with the same
        // values.
        QTest::newRow("search and category, in that order")
            << false << std::optional<std::int64_t>(2) << 3 << std::optional<QString>(QStringLiteral("دورة"))
            << "course"
            << "page=3&search=دورة&category=2";
        // This optional holds a value, a default-constructed QString, whereas noSearch holds
        // nothing. Both must leave the search key out of the query.
        QTest::newRow("empty search is not sent")
            << false << std::optional<std::int64_t>(2) << 1 << std::optional<QString>(QString()) << "course"
            << "page=1&category=2";
        // The space and the ampersand belong to the search text. If the ampersand went out
        // unescaped, the server would see a second key instead of one search value.
        QTest::newRow("search alone")
            << false << none << 2 << std::optional<QString>(QStringLiteral("a b&c")) << "course"
            << "page=2&search=a b&c";
        // The featured list has its own path and its call takes a page number but no filter, so
        // the category and search columns play no part in this row.
        QTest::newRow("featured") << true << none << 2 << noSearch << "featured-courses"
                                  << "page=2";
    }

    void courseListRequest()
    {
        QFETCH(bool, featured);
        QFETCH(std::optional<std::int64_t>, category);
        QFETCH(int, page);
        QFETCH(std::optional<QString>, search);
        QFETCH(QString, path);
        QFETCH(QString, query);
        // Both branches leave the bad-reply argument at its default. Any failure would then come
        // back as nullopt and stop at the next line, before the request log is read.
        const std::optional<CoursesModel> result = featured
            ? await(CoursesRepo::getFeatureCourses(page))
            : await(CoursesRepo::getCourses(category, page, search));
        QVERIFY(result.has_value());
        QVERIFY(result->data.has_value());
        const njson log = m_server.requests();
        // A count of one also rules out a retry or an extra page being fetched behind the caller's
        // back.
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(QString::fromStdString(log[0]["method"].get<std::string>()), QStringLiteral("GET"));
        QCOMPARE(QString::fromStdString(log[0]["path"].get<std::string>()), path);
        QCOMPARE(queryText(log[0]), query);
        QVERIFY(m_env.feedback.snacks.isEmpty());
    }

    void coursePageIsConverted()
    {
        const std::optional<CoursesModel> page
            = await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt));
        QVERIFY(page.has_value());
        QCOMPARE(int(page->data->size()), 10);
        QVERIFY(page->meta.has_value());
        QCOMPARE(page->meta->currentPage.value(), 1);
        // The total covers the whole catalogue and not just this page, so it cannot be below the
        // ten rows just counted. The bound is left open so that more seeded courses do not break
        // the test.
        QVERIFY(page->meta->total.value() >= 10);
        for (const Course& c : *page->data) {
            QVERIFY(c.id.has_value());
            QVERIFY(c.title.has_value());
        }
    }

    void categoryFilterIsApplied()
    {
        const auto categories = await(HomeRepo::getCategoriesData());
        QVERIFY(categories && categories->data && !categories->data->empty());
        // The id is taken from the server's own list, so the test does not depend on a fixed
        // category number. The two totals then need at least one course inside that category and
        // at least one outside it.
        const std::int64_t id = categories->data->front().id.value();
        const auto all = await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt));
        const auto some = await(CoursesRepo::getCourses(id, 1, std::nullopt));
        QVERIFY(all && some && some->meta && all->meta);
        QVERIFY(some->meta->total.value() > 0);
        QVERIFY(some->meta->total.value() < all->meta->total.value());
    }

    void failedCallYieldsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("course 500") << "course" << 500;
        QTest::newRow("featured 500") << "featured-courses" << 500;
        QTest::newRow("course 404") << "course" << 404;
    }

    // Both calls ask for BadReply::raise, yet the result is still nullopt and not an exception.
    // The raise mode concerns a reply that arrived and cannot be read, while a 404 or 500 stays an
    // ordinary failed call.
    void failedCallYieldsNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        m_server.setFault(
            { { "method", "GET" }, { "path", path.toStdString() }, { "status", status }, { "times", 1 } });
        const auto result = path == QLatin1String("course")
            ? await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt, BadReply::raise))
            : await(CoursesRepo::getFeatureCourses(1, BadReply::raise));
        QVERIFY(!result.has_value());
        // The HTTP service told the user once; the repository adds nothing.
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
    }

    void unreadablePage_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value"); // JSON text
        // The value column is parsed as JSON later, so the inner quotes matter: "150" with them
        // becomes a string, while 150 without them would be a valid number. The pointers count
        // from zero, which makes /data/3 the fourth course.
        QTest::newRow("price as text") << "/data/0/price"
                                       << R"("150")";
        QTest::newRow("lessons_count 3.5") << "/data/3/lessons_count"
                                           << "3.5";
        QTest::newRow("data not an array") << "/data"
                                           << R"({"a":1})";
        // The fault sits outside the rows here, and the whole page is still rejected although
        // every course in it can be read.
        QTest::newRow("meta total as text") << "/meta/total"
                                            << R"("15")";
    }

    // An unreadable page is a failed call with the failure snack by default, and an exception
    // (no snack: the list shows its error view) for the paged lists.
    void unreadablePage()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        // The fault is kept in a variable because it is armed twice: with times set to 1, the
        // first call uses it up. njson::array makes the list with its single patch explicitly an
        // array.
        const njson fault = { { "method", "GET" },
                              { "path", "course" },
                              { "times", 1 },
                              { "patch",
                                njson::array({ { { "pointer", pointer.toStdString() },
                                                 { "value", njson::parse(value.toStdString()) } } }) } };
        m_server.setFault(fault);
        QVERIFY(!await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt)).has_value());
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
        // Clearing between the two calls lets the last snack assertion speak for the raising call
        // alone.
        m_env.feedback.clear();
        m_server.setFault(fault);
        QVERIFY(
            await(throwsTypeError(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt, BadReply::raise))));
        QVERIFY(m_env.feedback.failedMessages().isEmpty());
        // The next, untouched reply reads again.
        QVERIFY(await(CoursesRepo::getCourses(std::nullopt, 1, std::nullopt, BadReply::raise)).has_value());
    }

    // The HTTP service itself refuses a body that is JSON but not an object (a failed call with its
    // snack); an empty body passes it as a success, and then the page cannot be read.
    void bodyThatIsNotAnObject()
    {
        // Two uses are armed, one for the default call and one for the raising call.
        m_server.setFault({ { "method", "GET" },
                            { "path", "featured-courses" },
                            { "times", 2 },
                            { "json", njson::array({ 1, 2 }) } });
        QVERIFY(!await(CoursesRepo::getFeatureCourses(1)).has_value());
        // No JsonTypeError even in raise mode: the HTTP service turns the body away before the
        // repository reads it. That is also why both calls leave a snack, two in all.
        QVERIFY(!await(throwsTypeError(CoursesRepo::getFeatureCourses(1, BadReply::raise))));
        QCOMPARE(m_env.feedback.failedMessages().size(), 2);

        m_env.feedback.clear();
        m_server.setFault(
            { { "method", "GET" }, { "path", "featured-courses" }, { "times", 2 }, { "empty", true } });
        // With an empty body the failure arises in the repository instead, so the mode decides:
        // the default call gives nullopt and one snack, the raising call throws and leaves none.
        QVERIFY(!await(CoursesRepo::getFeatureCourses(1)).has_value());
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
        m_env.feedback.clear();
        QVERIFY(await(throwsTypeError(CoursesRepo::getFeatureCourses(1, BadReply::raise))));
        QVERIFY(m_env.feedback.failedMessages().isEmpty());
    }

    void homeBody()
    {
        const std::optional<HomeModel> home = await(HomeRepo::getHomeData());
        QVERIFY(home.has_value());
        QVERIFY(home->categories && !home->categories->empty());
        QVERIFY(home->courses && !home->courses->empty());
        // The featured list only has to be present and may be empty, unlike the other four lists
        // of the body.
        QVERIFY(home->featuredCourses.has_value());
        QVERIFY(home->instructors && !home->instructors->empty());
        QVERIFY(home->banners && !home->banners->empty());
        // Instructors are read from the reply but left out when the model is written back, so a
        // home model does not survive a round trip through toJson() unchanged.
        QVERIFY(!home->toJson().contains("instructors"));
        const njson log = m_server.requests();
        QCOMPARE(QString::fromStdString(log[0]["path"].get<std::string>()), QStringLiteral("home"));
        QCOMPARE(queryText(log[0]), QString());
    }

    // The whole fault is one JSON text, so a single column can carry a status, a patch or a raw
    // body. In the two patched rows a single bad field, in one course or one banner, makes the
    // entire home body fail.
    void homeFailures_data()
    {
        QTest::addColumn<QString>("fault"); // JSON text of the fault
        QTest::addColumn<int>("snacks");
        QTest::newRow("server error") << R"({"method":"GET","path":"home","status":500,"times":1})" << 1;
        QTest::newRow("course price as text")
            << R"({"method":"GET","path":"home","times":1,"patch":[{"pointer":"/courses/0/price","value":"150"}]})"
            << 1;
        QTest::newRow("banner media_url a number")
            << R"({"method":"GET","path":"home","times":1,"patch":[{"pointer":"/banners/0/media_url","value":5}]})"
            << 1;
        // Whether the HTTP service reports a body that is not JSON is its own affair (-1: not checked).
        QTest::newRow("body not JSON") << R"({"method":"GET","path":"home","times":1,"body":"<html>"})" << -1;
    }

    void homeFailures()
    {
        QFETCH(QString, fault);
        QFETCH(int, snacks);
        m_server.setFault(njson::parse(fault.toStdString()));
        QVERIFY(!await(HomeRepo::getHomeData()).has_value());
        if (snacks >= 0)
            QCOMPARE(m_env.feedback.failedMessages().size(), snacks);
    }

    void categoriesList()
    {
        const auto categories = await(HomeRepo::getCategoriesData());
        QVERIFY(categories && categories->data);
        QVERIFY(!categories->data->empty());
        QVERIFY(categories->data->front().id.has_value());
        QVERIFY(categories->data->front().name.has_value());

        m_server.setFault(
            { { "method", "GET" }, { "path", "categories" }, { "status", 500 }, { "times", 1 } });
        QVERIFY(!await(HomeRepo::getCategoriesData()).has_value());
        // The earlier fault was good for one call and is spent by now. This one turns the first id
        // from a number into the text "1", which is refused and not converted.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "categories" },
              { "times", 1 },
              { "patch", njson::array({ { { "pointer", "/data/0/id" }, { "value", "1" } } }) } });
        QVERIFY(!await(HomeRepo::getCategoriesData()).has_value());
    }

private:
    // Members are destroyed in reverse order, so the environment goes first, while the server
    // object it was pointed at still exists.
    DemoServer m_server;
    ClientEnv m_env;
};

// A guiless main creates a QCoreApplication, which gives the awaited calls an event loop without
// needing a display. The .moc include below is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestCatalogueRepos)
#include "tst_catalogue_repos.moc"
