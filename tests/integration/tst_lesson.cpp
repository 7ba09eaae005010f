// The lesson's repository and state holder against the demo academy server: the request, the blocks
// in the order of the reply, and how failed calls and replies of another shape come back.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "domain/repo/lesson/lesson_repo.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/lesson/cubit/lesson_cubit.h"
#include "support/client_env.h"
#include "support/demo_account.h"
#include "support/demo_server.h"
#include "support/request_log.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QTest>

using njson = nlohmann::json;

namespace {
// Shown for replies that arrive but have the wrong shape. The rows below compare it with the
// client's snack word for word.
const QString kUnexpected = QStringLiteral("Unexpected response from the server.");

// A block without a type is given as "-", so it keeps its place and the positions in the result
// match those in the lesson.
QStringList typesOf(const std::vector<LessonContent>& blocks)
{
    QStringList out;
    for (const LessonContent& b : blocks)
        out << b.type.value_or(QStringLiteral("-"));
    return out;
}

} // namespace

class TestLesson : public QObject
{
    Q_OBJECT

    DemoServer m_server;
    // Declared after m_server and so destroyed before it: the client environment, which is set up
    // with the server's address, goes first.
    ClientEnv m_env;
    QStringList m_states;

    // To be called before the request, or the "loading" state is missed. The connection ends with
    // the cubit, so the reference captured by the lambda is not used after it.
    void watch(LessonCubit& cubit)
    {
        m_states.clear();
        connect(&cubit, &CubitBase::changed, this, [this, &cubit] {
            const LessonStates& s = cubit.state();
            m_states << (s.is<LessonLoading>()       ? QStringLiteral("loading")
                             : s.is<LessonSuccess>() ? QStringLiteral("success")
                             : s.is<LessonError>()   ? QStringLiteral("error")
                                                     : QStringLiteral("other"));
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server has to be running before the next line asks it for its address. If it does
        // not start, QVERIFY leaves here and Qt Test runs none of the tests.
        QVERIFY(m_server.start());
        m_env.setUp(m_server.apiBase());
    }

    void init()
    {
        // A fault can outlast its row, for example the dropped connection below, which sets no
        // "times". Requests and messages are cleared too, because the tests count them exactly.
        m_server.clearFaults();
        m_server.clearRequests();
        m_env.feedback.clear();
    }

    void cleanupTestCase() { m_env.tearDown(); }

    // ---- LessonRepo ------------------------------------------------------------------------

    void getLessonAsksForTheLessonAlone()
    {
        const std::optional<LessonModel> lesson = await(LessonRepo::getLesson(QStringLiteral("101")));
        QVERIFY(lesson.has_value());
        const njson log = m_server.requests();
        // The size of the whole log is checked, so a second request to any other path would fail
        // the test as well.
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0]["method"], njson("GET"));
        QCOMPARE(log[0]["path"], njson("lesson/101"));
        QCOMPARE(queryText(log[0]), QString());
        // No loading overlay and no snack.
        QCOMPARE(m_env.feedback.showCount, 0);
        QVERIFY(m_env.feedback.snacks.isEmpty());
    }

    // The first lesson of a course holds every kind; one block's "sort" is out of step with its
    // place, and the blocks stay in the order of the reply.
    void blocksKeepTheOrderOfTheReply()
    {
        const std::optional<LessonModel> lesson = await(LessonRepo::getLesson(QStringLiteral("101")));
        QVERIFY(lesson && lesson->data);
        const std::vector<LessonContent>& blocks = *lesson->data;
        QCOMPARE(typesOf(blocks),
                 QStringList({ "text", "video", "video", "image", "audio", "file", "exam" }));
        // The second and third blocks carry 3 and 2. Sorting by this field would swap the two
        // videos, so these numbers show that the reply's order is kept. A missing "sort" would
        // appear as -1.
        QList<std::int64_t> sorts;
        for (const LessonContent& b : blocks)
            sorts << b.sort.value_or(-1);
        QCOMPARE(sorts, QList<std::int64_t>({ 1, 3, 2, 4, 5, 6, 7 }));
        // Both blocks have the type "video", one with a file and one with a YouTube link. Only the
        // content tells them apart.
        QVERIFY(blocks[1].content->endsWith(QStringLiteral(".mp4")));
        QVERIFY(blocks[2].content->contains(QStringLiteral("youtube.com")));
        QVERIFY(blocks[0].content->contains(QStringLiteral("<a href=")));
        // A guest reads the free lesson without being enrolled.
        QCOMPARE(blocks[6].isEnrolled, std::optional<bool>(false));
    }

    void failedCallsYieldNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fault"); // empty: none
        QTest::addColumn<QString>("snack");
        // This row and the next need no fault: the server itself refuses, and its own message
        // reaches the user.
        QTest::newRow("unknown lesson") << "999999" << QString() << "الدرس غير موجود";
        QTest::newRow("not enrolled") << "102" << QString() << "يجب الاشتراك في الدورة لمشاهدة الدرس";
        // A message in the body of an error reply is shown as it is, in place of a general text.
        QTest::newRow("server error")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"status":500,"json":{"message":"خطأ"}})"
            << "خطأ";
        // Replies that arrived in another shape are failed calls too.
        QTest::newRow("data an object")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"json":{"data":{"type":"text"}}})"
            << kUnexpected;
        // One block of the wrong kind fails the whole lesson; the blocks before and after it are
        // not returned.
        QTest::newRow("a block a number")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"patch":[{"pointer":"/data/2","value":5}]})"
            << kUnexpected;
        QTest::newRow("a type a number")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"patch":[{"pointer":"/data/0/type","value":1}]})"
            << kUnexpected;
        // A number sent as text is not converted: "4" is refused where 4 would be read.
        QTest::newRow("a sort a text")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"patch":[{"pointer":"/data/3/sort","value":"4"}]})"
            << kUnexpected;
        QTest::newRow("body an array")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"json":[{"type":"text"}]})" << kUnexpected;
        QTest::newRow("body not JSON")
            << "101"
            << R"({"method":"GET","path":"lesson/101","times":1,"body":"<html>oops</html>"})" << kUnexpected;
    }

    void failedCallsYieldNothing()
    {
        QFETCH(QString, id);
        QFETCH(QString, fault);
        QFETCH(QString, snack);
        // Rows without a fault must skip the parsing, because parsing an empty text throws.
        if (!fault.isEmpty())
            m_server.setFault(njson::parse(fault.toStdString()));
        const std::optional<LessonModel> lesson = await(LessonRepo::getLesson(id));
        QVERIFY(!lesson.has_value());
        // The comparison with a list of one entry also rules out a second message for the same
        // failure.
        QCOMPARE(m_env.feedback.failedMessages(), QStringList({ snack }));
        // A failed call is not repeated: the server has seen the lesson's path once.
        QCOMPARE(requestsTo(m_server, "GET", "lesson/" + id.toStdString()).size(), size_t(1));
    }

    // An id that is not a plain identifier never becomes a path on the server.
    void idOfAnotherFormIsNotSent_data()
    {
        QTest::addColumn<QString>("id");
        // Joined to the path as it stands, this id would lead out of "lesson/", and the next one
        // would add a query of its own.
        QTest::newRow("a path") << "../page/about";
        QTest::newRow("a query") << "101?x=1";
        QTest::newRow("empty") << "";
    }

    void idOfAnotherFormIsNotSent()
    {
        QFETCH(QString, id);
        QVERIFY(!await(LessonRepo::getLesson(id)).has_value());
        // The empty result alone could also come from a refusal by the server; the empty log shows
        // that the id was stopped on the client.
        QVERIFY(m_server.requests().empty());
    }

    // ---- LessonCubit -----------------------------------------------------------------------

    void holderIsApplicationWide()
    {
        QObject context;
        // The addresses are compared, so this proves that both ways lead to the same object and
        // not just to equal states.
        QCOMPARE(&LessonCubit::get(&context), &AppHolders::get<LessonCubit>());
        QVERIFY(LessonCubit().state().is<LessonInitial>());
    }

    void holderLoadsAndYieldsTheBlocks()
    {
        // A cubit of its own, so the states recorded do not depend on what earlier tests did with
        // the shared one.
        LessonCubit cubit;
        watch(cubit);
        const std::optional<std::vector<LessonContent>> blocks
            = await(cubit.getLesson(QStringLiteral("101")));
        QCOMPARE(m_states, QStringList({ "loading", "success" }));
        QVERIFY(blocks.has_value());
        QCOMPARE(typesOf(*blocks),
                 QStringList({ "text", "video", "video", "image", "audio", "file", "exam" }));
    }

    void holderStates_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("blocks"); // -1: nothing
        // An empty list of blocks is a success with 0 blocks. The next row, with no "data" at all,
        // is a success too but yields nothing, and callers have to tell the two apart.
        QTest::newRow("empty lesson")
            << R"({"method":"GET","path":"lesson/101","times":1,"json":{"status":true,"data":[]}})"
            << QStringList { "loading", "success" } << 0;
        QTest::newRow("no data") << R"({"method":"GET","path":"lesson/101","times":1,"json":{"status":true}})"
                                 << QStringList { "loading", "success" } << -1;
        QTest::newRow("refused") << R"({"method":"GET","path":"lesson/101","times":1,"status":403})"
                                 << QStringList { "loading", "error" } << -1;
        QTest::newRow("connection dropped") << R"({"method":"GET","path":"lesson/101","drop":true})"
                                            << QStringList { "loading", "error" } << -1;
        // A reply with status 200 still ends in "error" when its data cannot be read as a list.
        QTest::newRow("another shape")
            << R"({"method":"GET","path":"lesson/101","times":1,"json":{"data":"none"}})"
            << QStringList { "loading", "error" } << -1;
    }

    void holderStates()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, states);
        QFETCH(int, blocks);
        m_server.setFault(njson::parse(fault.toStdString()));
        LessonCubit cubit;
        watch(cubit);
        const std::optional<std::vector<LessonContent>> got = await(cubit.getLesson(QStringLiteral("101")));
        QCOMPARE(m_states, states);
        // -1 in the row means that no value is expected, while 0 means a value that holds an empty
        // list.
        QCOMPARE(got.has_value(), blocks >= 0);
        if (got)
            QCOMPARE(int(got->size()), blocks);
        // A failure is told once, by the failure snack.
        QCOMPARE(m_env.feedback.failedMessages().size(), states.last() == QLatin1String("error") ? 1 : 0);
    }

    // A student enrolled in the course reads its other lessons, and its exam blocks say so; one
    // exam block says nothing of the enrolment, and blocks of types the client does not know come as
    // they are.
    void enrolledStudentReadsEveryLesson()
    {
        // The device is registered before the login, and the check stops the test here if that
        // gave nothing.
        QVERIFY(!registerDevice(QStringLiteral("lesson-test-machine")).isEmpty());
        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        // The result of the login is not looked at; a token that is set is what shows that the
        // student is signed in.
        QVERIFY(!Utiles::userToken.isEmpty());

        const std::optional<LessonModel> first = await(LessonRepo::getLesson(QStringLiteral("101")));
        QVERIFY(first && first->data);
        // This is the same exam block that reads false for a guest, so the value follows the
        // account that asks.
        QCOMPARE(first->data->back().isEnrolled, std::optional<bool>(true));

        const std::optional<LessonModel> fifth = await(LessonRepo::getLesson(QStringLiteral("105")));
        QVERIFY(fifth && fifth->data);
        // "Video" keeps its capital letter and "quiz" stays in the list. Types are passed on
        // unchanged, and a block without one is kept as well, shown here as "-".
        QCOMPARE(typesOf(*fifth->data), QStringList({ "text", "Video", "quiz", "-", "exam", "image" }));
        // An exam block that does not mention the enrolment stays empty and is not turned into
        // false, which would claim that the student is not enrolled.
        QCOMPARE(fifth->data->at(4).isEnrolled, std::optional<bool>());
        QCOMPARE(fifth->data->at(0).isEnrolled, std::optional<bool>(true));
        QVERIFY(m_env.feedback.failedMessages().isEmpty());

        // init() does not sign anyone out, so the session ends here; a test added after this one
        // would otherwise run as the student.
        await(AppHolders::get<AuthCubit>().logout());
    }
};

// No window is needed, so the tests run on a core application, which still gives the event loop
// that the awaited calls depend on.
QTEST_GUILESS_MAIN(TestLesson)
#include "tst_lesson.moc"
