// The instructors against the demo academy server: the repository's requests and what it reads,
// the grid page by page with its search after a pause on the controllable clock, a page answer of
// a list already restarted that is dropped, failures that end or fail a list, and an instructor's
// page with its details, courses and reviews.
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "domain/repo/instructors/instructor_repo.h"
#include "presentation/screens/mentor_details/cubit/mentor_details_cubit.h"
#include "presentation/screens/mentors/cubit/mentors_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QSignalSpy>
#include <QTest>

using Status = PagingControllerBase::Status;

namespace {
// An instructor without a name gives an empty string, so the result has one entry for each loaded
// item and its size can stand for the number of rows.
QStringList namesOf(const PagingController<Instructor>& list)
{
    QStringList out;
    for (const Instructor& i : list.items())
        out << i.name.value_or(QString());
    return out;
}

} // namespace

// QObject has to stay the first base, as moc requires. ServerSession is inherited privately and
// supplies the server (m_server) and the client environment (m_env) that the tests use without
// declaring them.
class TestInstructors : public QObject, ServerSession
{
    Q_OBJECT

    std::shared_ptr<ManualClock> m_clock;

    // Looked up in AppHolders on each call and never kept in a member. The tests speak to the
    // grid's holder only through here, so a search set by one call is still there for the next.
    MentorsCubit& mentors() const { return AppHolders::get<MentorsCubit>(); }

    // Every state the grid's holder publishes, by name.
    QStringList m_states;
    void recordStates()
    {
        // Emptied before connecting, so names recorded by an earlier test or data row cannot reach
        // the comparisons.
        m_states.clear();
        // Each call makes one more connection. A test therefore calls this once and later empties
        // m_states by hand, since a second call would record each change twice.
        connect(&mentors(), &CubitBase::changed, this, [this] {
            const MentorsStates& s = mentors().state();
            // A state outside the four known ones is recorded as "other", so it breaks an exact
            // comparison instead of passing unnoticed.
            m_states << (s.is<MentorsLoadingState>()      ? "loading"
                             : s.is<MentorsLoadedState>() ? "loaded"
                             : s.is<MentorsErrorState>()  ? "error"
                             : s.is<MentorsSearchState>() ? "search"
                                                          : "other");
        });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    // Qt Test calls this before each test function and again before each data row, so no row
    // starts from the clock position or the request log of another.
    void init()
    {
        freshStart();
        // The test keeps a shared pointer to the clock it installs: the code under test waits on
        // it through Clock, and advance() here makes that wait pass without real time.
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
    }
    // Qt Test runs this after each row, also when a check in the row has failed, so the manual
    // clock does not stay installed after a test that returned early.
    void cleanup() { Clock::install(nullptr); }
    void cleanupTestCase() { endSession(); }

    void theRepositorySendsPageAndSearch_data()
    {
        // The column types must match the QFETCH types in the test exactly. "query" is the whole
        // query text of the request, so an extra key or another order of keys fails the row.
        QTest::addColumn<int>("page");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("items");
        using S = std::optional<QString>;
        QTest::newRow("page 1, no search") << 1 << S() << "page=1" << 10;
        // An optional that holds an empty string gives the same request as no optional at all: the
        // search key is left out, not sent empty.
        QTest::newRow("page 1, empty search") << 1 << S(QString()) << "page=1" << 10;
        // The academy has 16 instructors: 10 on page 1 leave 6 for page 2, and page 3 is empty.
        QTest::newRow("page 2, no search") << 2 << S() << "page=2" << 6;
        // The search key goes with later pages too. Nothing is found here because the matches all
        // fit on page 1.
        QTest::newRow("page 2 with a search") << 2 << S(QStringLiteral("د.")) << "page=2&search=د." << 0;
        QTest::newRow("an Arabic name") << 1 << S(QStringLiteral("محمد")) << "page=1&search=محمد" << 2;
        // A page past the end is a successful answer with an empty list, which the test tells
        // apart from a failure by asking for model->data first.
        QTest::newRow("past the end") << 3 << S() << "page=3" << 0;
    }

    void theRepositorySendsPageAndSearch()
    {
        QFETCH(int, page);
        QFETCH(std::optional<QString>, search);
        QFETCH(QString, query);
        QFETCH(int, items);
        const std::optional<InstructorsModel> model = await(InstructorRepo::getInstructors(page, search));
        QVERIFY(model && model->data);
        QCOMPARE(int(model->data->size()), items);
        // Comparing with a list of one entry also proves that the call made a single request.
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList { query });
        for (const Instructor& in : *model->data) {
            // The fields are optional, so a value that was missing or not read shows up here as
            // empty. In the rows that expect 0 items this loop has nothing to check.
            QVERIFY(in.id && in.name && in.image && in.bio && in.rating);
            QVERIFY(in.coursesCount && in.studentsCount && in.reviewsCount);
            if (search && !search->isEmpty())
                QVERIFY(in.name->contains(*search) || in.bio->contains(*search));
        }
        // A successful call of the repository shows neither a snack nor the loading overlay;
        // showing progress is left to the caller.
        QVERIFY(m_env.feedback.snacks.isEmpty());
        QCOMPARE(m_env.feedback.showCount, 0);
    }

    void detailsReviewsAndCourses()
    {
        const std::optional<Instructor> one
            = await(InstructorRepo::getInstructorDetails(QStringLiteral("3")));
        QVERIFY(one);
        // The id is compared as an optional, so a missing id fails the check as well as a wrong
        // one.
        QCOMPARE(one->id, QStringLiteral("3"));
        QCOMPARE(one->reviewsCount, std::int64_t(12));

        const std::optional<InstructorReviewsModel> reviews
            = await(InstructorRepo::getInstructorReviews(QStringLiteral("3"), 2));
        QVERIFY(reviews && reviews->data);
        // The instructor has 12 reviews; page 1 takes 10 of them and leaves these 2 for page 2.
        QCOMPARE(int(reviews->data->size()), 2);
        for (const InstructorReview& r : *reviews->data) {
            QVERIFY(r.rating && !r.rating->isInteger());
            QVERIFY(r.studentName && r.createdAt && r.courseName && r.comment);
        }
        QCOMPARE(queriesTo(m_server, "GET", "instructors/3/reviews"), QStringList { "page=2" });

        const std::optional<CoursesModel> courses
            = await(InstructorRepo::getInstructorCourses(QStringLiteral("3"), 1));
        QVERIFY(courses && courses->data && !courses->data->empty());
        // Only page 1 was asked for, so this equality holds as long as all courses of instructor 3
        // fit on one page.
        QCOMPARE(int(courses->data->size()), int(*one->coursesCount));
        for (const Course& c : *courses->data)
            QCOMPARE(c.instructor->id, QStringLiteral("3"));
        // Courses have no path of their own under the instructor. They come from the general
        // "course" list, narrowed by instructor_id, which follows the page in the query.
        QCOMPARE(queriesTo(m_server, "GET", "course"), QStringList { "page=1&instructor_id=3" });
    }

    // Each row is a fault for the server in JSON. "remove" and "patch" change the normal reply at
    // a JSON pointer, so the rest of the body stays as the server would send it, while "status"
    // replaces the status code.
    void anUnreadableOrMissingDetailsIsAFailedCall_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no data") << R"({"remove":["/data"]})";
        QTest::newRow("data not an object") << R"({"patch":[{"pointer":"/data","value":"x"}]})";
        QTest::newRow("name a number") << R"({"patch":[{"pointer":"/data/name","value":4}]})";
        QTest::newRow("not found") << R"({"status":404})";
    }

    void anUnreadableOrMissingDetailsIsAFailedCall()
    {
        QFETCH(QString, fault);
        // A row says only what goes wrong. The method and path are added here, so the fault meets
        // this one request.
        nlohmann::json spec = nlohmann::json::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = "instructors/2";
        m_server.setFault(spec);
        QVERIFY(!await(InstructorRepo::getInstructorDetails(QStringLiteral("2"))));
        // A reply with status 200 that cannot be read is told to the user just as a 404 is: one
        // failure message, and an empty optional for the caller.
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
    }

    void theGridPagesToItsEnd()
    {
        recordStates();
        // Making the list publishes "loading" and "loaded" by itself, before a page has been
        // requested. These are the first two entries of m_states.
        mentors().initMentors();
        QVERIFY(mentors().mentorsController);
        QCOMPARE(m_states, (QStringList { "loading", "loaded" }));
        // Nothing is asked for until the grid shows the list.
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList {});
        // start() stands for the grid being shown and asks for the first page; scrollToTheEnd then
        // brings in the rest until the list has ended.
        mentors().mentorsController->start();
        scrollToTheEnd(mentors().mentorsController);
        QCOMPARE(mentors().mentorsController->status(), Status::completed);
        QCOMPARE(mentors().mentorsController->rowCount(), 16);
        // Pages 1 and 2 with instructors, then page 3, empty, which ends the list.
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), (QStringList { "page=1", "page=2", "page=3" }));
        // mid(2) skips the pair published by initMentors. Each of the three pages then adds its
        // own "loading" and "loaded", the empty last page included.
        QCOMPARE(m_states.mid(2),
                 (QStringList { "loading", "loaded", "loading", "loaded", "loading", "loaded" }));
        // A new visit makes a new list, from page 1.
        PagingController<Instructor>* first = mentors().mentorsController;
        mentors().initMentors();
        // The old pointer is only compared, never followed, because the list it points to need not
        // exist after the second initMentors.
        QVERIFY(mentors().mentorsController != first);
        QCOMPARE(mentors().mentorsController->rowCount(), 0);
    }

    void aSearchRunsOnceAfterThePause()
    {
        mentors().initMentors();
        mentors().mentorsController->start();
        scrollToTheEnd(mentors().mentorsController);
        // The first, unsearched load is taken out of the log here, and the states are recorded
        // only from the next line on, so the checks below see the search alone.
        m_server.clearRequests();
        recordStates();

        // Three letters typed quickly: one request, 500 ms after the last.
        for (const QString& text : { QStringLiteral("م"), QStringLiteral("مح"), QStringLiteral("محمد") }) {
            // The edits are 200 ms apart, less than the pause of 500 ms, and each one starts the
            // pause again. A pause counted from the first edit would already have ended inside
            // this loop.
            mentors().searchEdited(text);
            m_clock->advance(200);
        }
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList {});
        // The loop left the clock 200 ms after the last edit. With 299 more it stands at 499 ms
        // and nothing may have run; the next single millisecond makes it 500 and starts the
        // search.
        m_clock->advance(299);
        QCOMPARE(m_states, QStringList {});
        m_clock->advance(1);
        // Only the first state is checked: "search" is published before the states of the pages
        // that follow it.
        QCOMPARE(m_states.value(0), QStringLiteral("search"));
        scrollToTheEnd(mentors().mentorsController);
        // Both matches are on page 1. The list learns that it has ended from the empty page 2,
        // which must carry the same search.
        QCOMPARE(queriesTo(m_server, "GET", "instructors"),
                 (QStringList { "page=1&search=محمد", "page=2&search=محمد" }));
        QStringList names = namesOf(*mentors().mentorsController);
        QCOMPARE(names.size(), 2);
        for (const QString& name : names)
            QVERIFY2(name.contains(QStringLiteral("محمد")), qPrintable(name));

        // Only blanks: no search key, the full list.
        m_server.clearRequests();
        mentors().searchEdited(QStringLiteral("   "));
        m_clock->advance(MentorsCubit::searchPauseMs);
        scrollToTheEnd(mentors().mentorsController);
        // Blanks are not sent as a search, although the text field keeps them as typed, as the
        // check of searchController below shows.
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(0), QStringLiteral("page=1"));
        QCOMPARE(mentors().mentorsController->rowCount(), 16);
        QCOMPARE(mentors().searchController->text(), QStringLiteral("   "));

        // A search without results, then cleared: the full list again, without waiting.
        mentors().searchEdited(QStringLiteral("زززز"));
        m_clock->advance(MentorsCubit::searchPauseMs);
        scrollToTheEnd(mentors().mentorsController);
        // An empty first page is not an error: the list ends with noItemsFound.
        QCOMPARE(mentors().mentorsController->status(), Status::noItemsFound);
        m_states.clear();
        m_server.clearRequests();
        // The clock is not advanced between this call and the checks, so the restart must come
        // from clearSearch itself and not from the pause.
        mentors().clearSearch();
        QCOMPARE(mentors().searchController->text(), QString());
        QCOMPARE(m_states.value(0), QStringLiteral("search"));
        scrollToTheEnd(mentors().mentorsController);
        QCOMPARE(mentors().mentorsController->rowCount(), 16);
        QCOMPARE(queriesTo(m_server, "GET", "instructors").value(0), QStringLiteral("page=1"));
        // The clear placed no text of its own: nothing more runs after the pause.
        m_server.clearRequests();
        // Twice the pause is enough for a search left waiting by the clear, or by the edit before
        // it, to show itself as a request.
        m_clock->advance(MentorsCubit::searchPauseMs * 2);
        QCOMPARE(queriesTo(m_server, "GET", "instructors"), QStringList {});
    }

    void theSearchOutlivesThePage()
    {
        // The search is entered before this test has called initMentors, so the holder itself has
        // to keep the text and not the list.
        mentors().searchEdited(QStringLiteral("نورة"));
        m_clock->advance(MentorsCubit::searchPauseMs);
        // The next visit: a new list, with the search still in force.
        mentors().initMentors();
        mentors().mentorsController->start();
        scrollToTheEnd(mentors().mentorsController);
        QCOMPARE(namesOf(*mentors().mentorsController), QStringList { QStringLiteral("د. نورة القحطاني") });
        // The single match is on page 1, so the last request is the empty page 2, still with the
        // search.
        QCOMPARE(queriesTo(m_server, "GET", "instructors").last(), QStringLiteral("page=2&search=نورة"));
    }

    // Three ways to restart a list while its first answer is on the way: a new search, clearing
    // the search in force, and the retry.
    void anAnswerOfARestartedListIsDropped_data()
    {
        QTest::addColumn<QString>("restart");
        QTest::newRow("search") << "search";
        QTest::newRow("clear") << "clear";
        QTest::newRow("retry") << "retry";
    }

    void anAnswerOfARestartedListIsDropped()
    {
        QFETCH(QString, restart);
        // Clearing needs a search to clear, so in this row one is put in force before the list is
        // made. The late answer then belongs to that search.
        if (restart == QLatin1String("clear")) {
            mentors().searchEdited(QStringLiteral("أ."));
            m_clock->advance(MentorsCubit::searchPauseMs);
        }
        mentors().initMentors();
        // The first answer comes late.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors" }, { "times", 1 }, { "delay_ms", 400 } });
        mentors().mentorsController->start();
        // The restart must wait until the server has the first request. Otherwise there might be
        // no answer under way, and the test would pass without testing anything.
        QTRY_COMPARE(queriesTo(m_server, "GET", "instructors").size(), 1);
        if (restart == QLatin1String("search")) {
            // The manual clock lets the pause pass at once, so the new search starts well inside
            // the 400 ms for which the first answer is held back.
            mentors().searchEdited(QStringLiteral("سارة"));
            m_clock->advance(MentorsCubit::searchPauseMs);
        } else if (restart == QLatin1String("clear")) {
            mentors().clearSearch();
        } else {
            mentors().refreshMentors();
        }
        // The fault had "times" 1 and was used up by the first request, so the pages of the
        // restarted list come without delay. With the late request that makes 3 in all for the
        // search (pages 1 and 2) and 4 for the others (pages 1 to 3).
        scrollToTheEnd(mentors().mentorsController);
        // The late answer arrives after the new list's pages, and is not added to them.
        QTRY_COMPARE(requestsTo(m_server, "GET", "instructors").size(), restart == "search" ? 3 : 4);
        // The server's delay runs in real time, which the manual clock does not move. 500 ms is
        // longer than the delay of 400, so the late answer has had its chance to do harm before
        // the checks.
        QTest::qWait(500);
        const int expected = restart == QLatin1String("search") ? 1 : 16;
        QCOMPARE(mentors().mentorsController->rowCount(), expected);
        // A late page that was added after all would leave an extra key 1 in this list.
        QCOMPARE(mentors().mentorsController->pageKeys(),
                 restart == QLatin1String("search") ? (QList<int> { 1, 2 }) : (QList<int> { 1, 2, 3 }));
        // As many different ids as rows means that no instructor is listed twice.
        QSet<QString> ids;
        for (const Instructor& in : mentors().mentorsController->items())
            ids.insert(in.id.value_or(QString()));
        QCOMPARE(int(ids.size()), expected);
    }

    // Two kinds of failure end differently. A call that was refused gives no page, so the list
    // ends as noItemsFound and the user gets a snack; a page that arrived but cannot be read puts
    // the list in firstPageError without a snack. The holder publishes "error" for both.
    void aFailedPageEndsTheGridAndAnUnreadableOneFailsIt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("snack");
        QTest::newRow("server error") << R"({"status":500})" << int(Status::noItemsFound) << "error" << true;
        // HTTP status 200 is not enough: a body whose own "status" is false counts as a refused
        // call.
        QTest::newRow("refused by the server") << R"({"status":200,"json":{"status":false,"message":"x"}})"
                                               << int(Status::noItemsFound) << "error" << true;
        // One unreadable name in the first instructor fails the whole page; the good entries
        // beside it are not shown.
        QTest::newRow("a name as a number") << R"({"patch":[{"pointer":"/data/0/name","value":5}]})"
                                            << int(Status::firstPageError) << "error" << false;
        QTest::newRow("data not a list") << R"({"patch":[{"pointer":"/data","value":"x"}]})"
                                         << int(Status::firstPageError) << "error" << false;
    }

    void aFailedPageEndsTheGridAndAnUnreadableOneFailsIt()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, state);
        QFETCH(bool, snack);
        nlohmann::json spec = nlohmann::json::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = "instructors";
        // The fault is spent on the first request, so the retry further down gets the normal
        // reply.
        spec["times"] = 1;
        m_server.setFault(spec);
        recordStates();
        mentors().initMentors();
        mentors().mentorsController->start();
        scrollToTheEnd(mentors().mentorsController);
        QCOMPARE(int(mentors().mentorsController->status()), status);
        QCOMPARE(m_states.last(), state);
        QCOMPARE(!m_env.feedback.failedMessages().isEmpty(), snack);
        // The retry of the error view starts again at page 1, and the server answers now.
        mentors().refreshMentors();
        // The retry must clear the ended or failed status, or no further page would be loaded and
        // the row count would stay at 0.
        scrollToTheEnd(mentors().mentorsController);
        QCOMPARE(mentors().mentorsController->rowCount(), 16);
        QCOMPARE(m_states.last(), QStringLiteral("loaded"));
    }

    void anInstructorPage()
    {
        // This cubit belongs to the test and not to AppHolders, so it starts without an instructor
        // and can be closed here without affecting other tests.
        MentorDetailsCubit cubit;
        QStringList states;
        connect(&cubit, &CubitBase::changed, this, [&] {
            states << (cubit.state().is<MentorDetailsLoadingState>()      ? "loading"
                           : cubit.state().is<MentorDetailsLoadedState>() ? "loaded"
                           : cubit.state().is<MentorDetailsErrorState>()  ? "error"
                                                                          : "other");
        });
        cubit.initMentorDetails(QStringLiteral("1"));
        // The flag is already set when initMentorDetails returns. The answer can come only once
        // the event loop runs, which QTRY_VERIFY does while it waits.
        QVERIFY(cubit.detailsLoading);
        QTRY_VERIFY(!cubit.detailsLoading);
        QCOMPARE(states, (QStringList { "loading", "loaded" }));
        QCOMPARE(cubit.instructor->name, QStringLiteral("د. أحمد الشمري"));
        // The tabs ask for nothing until they are shown.
        QVERIFY(requestsTo(m_server, "GET", "course").empty());
        QVERIFY(requestsTo(m_server, "GET", "instructors/1/reviews").empty());

        cubit.coursesController->start();
        scrollToTheEnd(cubit.coursesController);
        QCOMPARE(cubit.coursesController->rowCount(), int(*cubit.instructor->coursesCount));
        QCOMPARE(queriesTo(m_server, "GET", "course"),
                 (QStringList { "page=1&instructor_id=1", "page=2&instructor_id=1" }));
        cubit.reviewsController->start();
        scrollToTheEnd(cubit.reviewsController);
        // 12 reviews fill page 1 with 10 and page 2 with 2; the empty page 3 then ends the list.
        QCOMPARE(cubit.reviewsController->rowCount(), 12);
        QCOMPARE(queriesTo(m_server, "GET", "instructors/1/reviews"),
                 (QStringList { "page=1", "page=2", "page=3" }));

        // A refresh that fails keeps the details held, and publishes the error.
        m_server.clearRequests();
        // Only the details request is made to fail, and only once, so both lists refresh normally
        // beside it.
        m_server.setFault(
            { { "method", "GET" }, { "path", "instructors/1" }, { "times", 1 }, { "status", 500 } });
        states.clear();
        cubit.refreshAll();
        QTRY_VERIFY(!cubit.detailsLoading);
        scrollToTheEnd(cubit.coursesController);
        scrollToTheEnd(cubit.reviewsController);
        QCOMPARE(states, (QStringList { "loading", "error" }));
        // The failed refresh must not replace the instructor held: the page can go on showing the
        // old details.
        QCOMPARE(cubit.instructor->name, QStringLiteral("د. أحمد الشمري"));
        // The lists start again from page 1 too.
        QCOMPARE(queriesTo(m_server, "GET", "course").value(0), QStringLiteral("page=1&instructor_id=1"));
        QCOMPARE(queriesTo(m_server, "GET", "instructors/1/reviews").value(0), QStringLiteral("page=1"));
        QCOMPARE(cubit.reviewsController->rowCount(), 12);

        // Closing releases the lists; a late answer touches nothing.
        cubit.getInstructorDetails();
        // No event loop runs between the request and close(), so its answer is certain to be still
        // outstanding when the cubit is closed.
        cubit.close();
        QVERIFY(!cubit.coursesController && !cubit.reviewsController);
        // getInstructorDetails may have published a state of its own before the close; emptying
        // the list here leaves only what arrives afterwards.
        states.clear();
        QTest::qWait(200);
        QCOMPARE(states, QStringList {});
    }

    // The same split as for the grid, for both tabs: a refused call ends the list as noItemsFound,
    // an unreadable page gives firstPageError.
    void aListOfTheInstructorThatFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::newRow("reviews refused") << "instructors/4/reviews"
                                         << R"({"status":500})" << int(Status::noItemsFound);
        QTest::newRow("reviews unreadable")
            << "instructors/4/reviews"
            << R"({"patch":[{"pointer":"/data/0/rating","value":"5"}]})" << int(Status::firstPageError);
        QTest::newRow("courses refused") << "course"
                                         << R"({"status":503})" << int(Status::noItemsFound);
        QTest::newRow("courses unreadable")
            << "course"
            << R"({"patch":[{"pointer":"/data/0/title","value":1}]})" << int(Status::firstPageError);
    }

    void aListOfTheInstructorThatFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        QFETCH(int, status);
        nlohmann::json spec = nlohmann::json::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = path.toStdString();
        spec["times"] = 1;
        m_server.setFault(spec);
        MentorDetailsCubit cubit;
        cubit.initMentorDetails(QStringLiteral("4"));
        // The two lists hold different item types, so they are cast to their common base, which
        // offers the status, the row count and start() for either.
        auto* list = path == QLatin1String("course")
            ? static_cast<PagingControllerBase*>(cubit.coursesController)
            : static_cast<PagingControllerBase*>(cubit.reviewsController);
        list->start();
        QTRY_VERIFY(!list->isFetching() && list->status() != Status::loadingFirstPage);
        QCOMPARE(int(list->status()), status);
        // The tab's retry: the list from page 1 again.
        if (path == QLatin1String("course"))
            cubit.refreshCourses();
        else
            cubit.refreshReviews();
        // The pointer taken before the retry is used again, which relies on the refresh restarting
        // the same list and not making a new one as initMentors does.
        QTRY_VERIFY(!list->isFetching() && list->status() != Status::loadingFirstPage);
        QVERIFY(list->rowCount() > 0);
        QTRY_VERIFY(!cubit.detailsLoading);
        // A failing tab does not spoil the page: the details, loaded by their own request, still
        // end in the loaded state.
        QVERIFY(cubit.state().is<MentorDetailsLoadedState>());
    }

    void withoutAnIdNothingIsAsked()
    {
        MentorDetailsCubit cubit;
        QSignalSpy states(&cubit, &CubitBase::changed);
        // Without an id neither the first load nor the refresh may publish a state. A "loading"
        // here would never be followed by an answer.
        cubit.initMentorDetails(std::nullopt);
        cubit.refreshAll();
        QTest::qWait(100);
        QCOMPARE(states.count(), 0);
        QVERIFY(!cubit.detailsLoading);
        QVERIFY(requestsTo(m_server, "GET", "instructors").empty());
        // The whole log is checked as well, since courses are requested under "course" and would
        // escape a check of the instructor paths.
        QCOMPARE(m_server.requests().size(), size_t(0));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TestInstructors)
#include "tst_instructors.moc"
