// The course page's holder against the demo server: the states of a load, the course kept for a
// page opened again, the add to cart and the lesson gate.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course_details_rules.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QSignalSpy>
#include <QTest>

using njson = nlohmann::json;

// Every test works on the one CourseDetailsCubit from AppHolders and looks at it from three sides:
// the states it publishes, the course it returns and the copy it keeps for lastLoaded().
// statesDuring() wraps a call to record the states, and the request log from ServerSession shows
// what reached the server.
class TestCourseDetailsCubit : public QObject, ServerSession
{
    Q_OBJECT

    // The names of the states the holder publishes while `run` runs.
    template <class Run> QStringList statesDuring(CourseDetailsCubit& cubit, Run run)
    {
        QStringList names;
        // The slot reads the state at the moment of each signal. Reading it after the run would
        // show the final state and miss the loading one.
        const auto c = connect(&cubit, &CubitBase::changed, this, [&] {
            const CourseDetailsStates& s = cubit.state();
            names << (s.is<CourseDetailsLoading>()       ? "loading"
                          : s.is<CourseDetailsSuccess>() ? "success"
                          : s.is<CourseDetailsError>()   ? "error"
                                                         : "other");
        });
        // The callable must finish its work before it returns, which is why callers await inside
        // the lambda. States published after the disconnect are not recorded.
        run();
        // The lambda refers to the local list of names, and the cubit outlives this function, so
        // the connection must not.
        disconnect(c);
        return names;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    void init()
    {
        freshStart();
        // Without a token the test begins as a guest, whatever account an earlier one signed in.
        // Tests that need a student log in themselves.
        Utiles::userToken.clear();
    }
    void cleanupTestCase() { endSession(); }

    void aLoadPublishesLoadingThenSuccessWithTheOutline()
    {
        CourseDetailsCubit& cubit = AppHolders::get<CourseDetailsCubit>();
        QVERIFY(cubit.state().is<CourseDetailsInitial>());
        std::optional<Course> course;
        const QStringList states
            = statesDuring(cubit, [&] { course = await(cubit.getCourseDetails(QStringLiteral("3"))); });
        QCOMPARE(states, QStringList({ "loading", "success" }));
        QVERIFY(course);
        QCOMPARE(course->id, std::optional<QString>(QStringLiteral("3")));
        QVERIFY(course->sections && !course->sections->empty());
        QVERIFY(course->instructor);
        // A guest is neither enrolled nor has a cart; the groups are for students only.
        QCOMPARE(course->isEnrolled, std::optional<bool>(false));
        QCOMPARE(course->isAddedCart, std::optional<bool>(false));
        QVERIFY(!course->whatsappLink && !course->telegramLink);
        // The kept copy must equal the returned course, and it is found under its own id alone:
        // asking for 4 after loading 3 gives nothing.
        QCOMPARE(cubit.lastLoaded(QStringLiteral("3")), course);
        QVERIFY(!cubit.lastLoaded(QStringLiteral("4")));
        const njson requests = requestsTo(m_server, "GET", "course/3");
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(queryText(requests[0]), QString());
    }

    void aStudentGetsTheGroupsOfTheirCourse()
    {
        CourseDetailsCubit& cubit = AppHolders::get<CourseDetailsCubit>();
        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
        const std::optional<Course> course = await(cubit.getCourseDetails(QStringLiteral("1")));
        QVERIFY(course);
        QCOMPARE(course->isEnrolled, std::optional<bool>(true));
        QVERIFY(course_details::showsGroupLinks(*course));
        QVERIFY(course->whatsappLink.value_or(QString()).startsWith(QLatin1String("https://")));
    }

    void aFailedOrUnreadableLoadIsAnErrorAndForgetsTheCourse_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<njson>("fault");
        // A null fault means that the id alone causes the failure. The other rows give just the
        // part that differs, and the test adds the method and the path.
        QTest::newRow("unknown") << "99999" << njson();
        // Put into the path unchecked, this id would lead out of the course requests and into
        // auth/user-data. The last line of the test makes sure that no such request was sent.
        QTest::newRow("not plain") << "../auth/user-data" << njson();
        QTest::newRow("server error") << "3" << njson { { "status", 500 } };
        QTest::newRow("data a list") << "3" << njson { { "json", { { "data", njson::array() } } } };
        QTest::newRow("sections of another type")
            << "3"
            << njson { { "patch", njson::array({ { { "pointer", "/data/sections" }, { "value", "x" } } }) } };
    }
    void aFailedOrUnreadableLoadIsAnErrorAndForgetsTheCourse()
    {
        QFETCH(QString, id);
        QFETCH(njson, fault);
        CourseDetailsCubit& cubit = AppHolders::get<CourseDetailsCubit>();
        // A good load comes first, before the fault is armed, so that there is a kept course to
        // forget. In the rows with id 3 the failing call reloads that very course.
        QVERIFY(await(cubit.getCourseDetails(QStringLiteral("3"))));
        QVERIFY(cubit.lastLoaded(QStringLiteral("3")));
        if (!fault.is_null()) {
            fault["method"] = "GET";
            fault["path"] = "course/3";
            m_server.setFault(fault);
        }
        // The log is emptied after the good load, so it covers just the failing one.
        m_server.clearRequests();
        std::optional<Course> course;
        const QStringList states = statesDuring(cubit, [&] { course = await(cubit.getCourseDetails(id)); });
        QCOMPARE(states, QStringList({ "loading", "error" }));
        QVERIFY(!course);
        // The user was told.
        QVERIFY(!m_env.feedback.failedMessages().isEmpty());
        // A failed reload of the shown course is not shown again from memory.
        QVERIFY(!cubit.lastLoaded(id));
        // Nothing but the course's own path is ever asked for.
        QVERIFY(requestsTo(m_server, "GET", "auth/user-data").empty());
    }

    void addingToTheCartMarksTheCourseAndAsksForTheDialog()
    {
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("cubitcart@example.com"),
                                 QStringLiteral("0583000001")));
        CourseDetailsCubit& cubit = AppHolders::get<CourseDetailsCubit>();
        // addToCart() marks the caller's object, so the test passes a shared pointer to its own
        // copy. The cubit's kept copy is a separate object and is compared separately.
        auto course = std::make_shared<Course>(*await(cubit.getCourseDetails(QStringLiteral("9"))));
        QSignalSpy added(&cubit, &CourseDetailsCubit::addedToCart);
        QVERIFY(await(cubit.addToCart(course)));
        QCOMPARE(course->isAddedCart, std::optional<bool>(true));
        QCOMPARE(cubit.lastLoaded(QStringLiteral("9"))->isAddedCart, std::optional<bool>(true));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().first().toString(), QStringLiteral("9"));
        const njson posts = requestsTo(m_server, "POST", "cart");
        QCOMPARE(posts.size(), std::size_t(1));
        // Refused the second time: nothing changes and no dialog.
        course->isAddedCart = false;
        // The flag was set back to false by hand, so a refused call that marked the course anyway
        // would show up here.
        QVERIFY(!await(cubit.addToCart(course)));
        QCOMPARE(course->isAddedCart, std::optional<bool>(false));
        QCOMPARE(added.size(), 1);
    }

    // The rows spell out one rule: a lesson opens when the course is enrolled or the lesson is
    // free, and an absent flag counts as false. An absent enrolment with a free lesson is thus
    // allowed, while two absent flags are refused.
    void theLessonGate_data()
    {
        QTest::addColumn<std::optional<bool>>("enrolled");
        QTest::addColumn<std::optional<bool>>("free");
        QTest::addColumn<bool>("allowed");
        const std::optional<bool> absent;
        QTest::newRow("enrolled, locked") << std::optional(true) << std::optional(false) << true;
        QTest::newRow("enrolled, flag absent") << std::optional(true) << absent << true;
        QTest::newRow("not enrolled, free") << std::optional(false) << std::optional(true) << true;
        QTest::newRow("not enrolled, locked") << std::optional(false) << std::optional(false) << false;
        QTest::newRow("flags absent") << absent << absent << false;
        QTest::newRow("enrolment absent, free") << absent << std::optional(true) << true;
    }
    void theLessonGate()
    {
        QFETCH(std::optional<bool>, enrolled);
        QFETCH(std::optional<bool>, free);
        QFETCH(bool, allowed);
        Course course;
        course.isEnrolled = enrolled;
        Lessons lesson;
        lesson.isFree = free;
        // The gate answers at once from the two models, without a request to await. A refusal must
        // leave exactly one message and a permitted lesson none.
        QCOMPARE(AppHolders::get<CourseDetailsCubit>().validateNavToLesson(course, lesson), allowed);
        QCOMPARE(m_env.feedback.failedMessages(),
                 allowed ? QStringList()
                         : QStringList { QStringLiteral("يجب الاشتراك في الدورة لمشاهدة الدرس") });
    }
};

QTEST_GUILESS_MAIN(TestCourseDetailsCubit)
#include "tst_course_details_cubit.moc"
