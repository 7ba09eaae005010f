// A course's comments and ratings against the demo academy: the comments page by page, the rating
// as it is sent, and the ratings the server refuses.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QPointer>
#include <QTest>

#include <stdexcept>

using Json = nlohmann::json;

// The server, the recorded feedback and the session calls come from ServerSession, while the cubit
// under test is the shared one from AppHolders. Most tests go through the cubit and its paging
// controller and then read the server's request log to see what was really asked. QObject has to
// stay the first base, as moc requires.
class TestCourseComments : public QObject, ServerSession
{
    Q_OBJECT

    static CourseDetailsCubit& cubit() { return AppHolders::get<CourseDetailsCubit>(); }

    // A new account, signed in, enrolled with `code` when one is given.
    void newStudent(const char* code = nullptr)
    {
        // The counter lives as long as the process, so no two tests sign up the same account. The
        // first student gets 05 followed by 83000001, the second 05 followed by 83000002.
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("commenter%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(83000000 + students)));
        if (code)
            QVERIFY(enrolWithCode(QString::fromLatin1(code)));
        // Signing up and enrolling talk to the server too. Emptying the log and the feedback last
        // means a test sees just what it causes itself.
        m_server.clearRequests();
        m_env.feedback.clear();
    }

    // The reason `task` failed with; "" when it yielded a page.
    static QCoro::Task<QString> failureOf(QCoro::Task<std::vector<Comment>> task)
    {
        try {
            // The task's exception is rethrown here and turned into text inside the coroutine, so
            // that await() receives a plain string.
            co_await std::move(task);
        } catch (const std::exception& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    }

    // Asks for pages as a list scrolled to its end does, until a page comes back empty or fails.
    static void pageToTheEnd(PagingController<Comment>& controller)
    {
        controller.start();
        // With fifteen comments, the first round loads ten rows and shows row 9, the second brings
        // the count to fifteen and shows row 14, and the third finds an empty page and returns.
        // The limit of twenty rounds turns a list that keeps growing into a failure instead of an
        // endless loop.
        for (int i = 0; i < 20; ++i) {
            QTRY_VERIFY(!controller.isFetching());
            // The first condition catches the empty page that ends a list, the second any other
            // way to stop, including an error. The function does not say which it was, so callers
            // compare the status themselves.
            if (controller.lastPageIsEmpty() || controller.status() != PagingControllerBase::Status::ongoing)
                return;
            // Reporting the last row as shown is what makes the controller ask for the next page.
            controller.notifyItemShown(controller.rowCount() - 1);
        }
        QFAIL("the list did not end");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    void init() { freshStart(); }
    void cleanupTestCase() { endSession(); }

    // Course 1 has fifteen comments: two full pages would be 20, so page 2 is the last one with
    // comments and page 3 comes back empty and ends the list.
    void theCommentsComePageByPageUntilAnEmptyPage()
    {
        cubit().initComments(QStringLiteral("1"));
        PagingController<Comment>* controller = cubit().commentsController;
        QVERIFY(controller);
        pageToTheEnd(*controller);
        QCOMPARE(controller->status(), PagingControllerBase::Status::completed);
        QCOMPARE(controller->rowCount(), 15);
        // Comparing the whole list of queries shows that each page was asked for once, in order,
        // and that nothing followed the empty page.
        QCOMPARE(queriesTo(m_server, "GET", "course/1/comments"),
                 QStringList({ "page=1", "page=2", "page=3" }));
        // The seeded rows as the server has them: a decimal rating stays one, a missing picture null.
        const Comment& fifth = controller->itemAt(4);
        QVERIFY(fifth.rate && !fifth.rate->isInteger());
        QCOMPARE(fifth.rate->toDouble(), 4.5);
        QVERIFY(!controller->itemAt(2).profile.has_value());
    }

    void aNewListStartsFromPageOneAndReplacesTheOldOne()
    {
        cubit().initComments(QStringLiteral("1"));
        // A QPointer turns null when its object is destroyed, which is how the last line can see
        // that the old controller is gone. A plain pointer would dangle there.
        QPointer<PagingController<Comment>> first = cubit().commentsController;
        pageToTheEnd(*first);
        m_server.clearRequests();
        cubit().initComments(QStringLiteral("4"));
        QVERIFY(cubit().commentsController != first);
        pageToTheEnd(*cubit().commentsController);
        // Course 4 has no comments: its first page is empty and nothing more is asked for.
        QCOMPARE(cubit().commentsController->status(), PagingControllerBase::Status::noItemsFound);
        QCOMPARE(queriesTo(m_server, "GET", "course/4/comments"), QStringList({ "page=1" }));
        // The old controller may be deleted later from the event loop, so this waits for it and
        // does not demand it at once.
        QTRY_VERIFY(!first);
    }

    void aFailedPageFailsTheFetch_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason"); // "" for the reader's own
        QTest::newRow("server error") << R"({"status":500})"
                                      << "يوجد خطأ في البيانات";
        // An empty reason means that the failure must have some text, but its wording is left
        // open.
        QTest::newRow("a rating as text") << R"({"patch":[{"pointer":"/data/0/rate","value":"5"}]})"
                                          << "";
        QTest::newRow("not an object") << R"({"json":[1,2]})"
                                       << "";
    }

    void aFailedPageFailsTheFetch()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        Json spec = Json::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = "course/1/comments";
        // Two uses, because the test fetches the broken page twice: once directly through
        // fetchComments() and once as the first page of the list.
        spec["times"] = 2;
        m_server.setFault(spec);
        const QString failure = await(failureOf(cubit().fetchComments(1, QStringLiteral("1"))));
        QVERIFY(!failure.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(failure, reason);

        // In the list, the page's failure is its error; a refresh once the server is back loads it.
        cubit().initComments(QStringLiteral("1"));
        PagingController<Comment>* controller = cubit().commentsController;
        controller->start();
        QTRY_COMPARE(controller->status(), PagingControllerBase::Status::firstPageError);
        m_server.clearFaults();
        controller->refresh();
        // After the refresh the status is ongoing and not completed: page one brought ten rows,
        // and the end is known only once an empty page has been seen.
        QTRY_COMPARE(controller->status(), PagingControllerBase::Status::ongoing);
        QCOMPARE(controller->rowCount(), 10);
    }

    void aRatingIsSentInItsOrderAndComesFirst()
    {
        newStudent("DARVEL-ACCESS-3");
        const QString text = QStringLiteral("دورة ممتازة & مفيدة");
        QVERIFY(await(cubit().wrtieComment(text, QStringLiteral("3"), 3)));
        QCOMPARE(m_env.feedback.successMessages(), QStringList({ "تم إضافة تقييمك بنجاح" }));

        const Json sent = requestsTo(m_server, "POST", "comment");
        QCOMPARE(sent.size(), std::size_t(1));
        // The raw body fixes both order and encoding: rate, comment, course. The rating 3 goes out
        // as 3.0, spaces become plus signs, the Arabic letters are percent-encoded UTF-8, and the
        // ampersand becomes %26 so that it cannot end the comment field early.
        QCOMPARE(QString::fromStdString(sent[0]["body"].get<std::string>()),
                 QStringLiteral(
                     "rate=3.0&comment=%D8%AF%D9%88%D8%B1%D8%A9+%D9%85%D9%85%D8%AA%D8%A7%D8%B2%D8%A9+%26+"
                     "%D9%85%D9%81%D9%8A%D8%AF%D8%A9&course=3"));

        const std::vector<Comment> page = await(cubit().fetchComments(1, QStringLiteral("3")));
        QVERIFY(!page.empty());
        QCOMPARE(page.front().comment.value_or(QString()), text);
        QCOMPARE(page.front().name.value_or(QString()), QStringLiteral("x"));
        // Although 3.0 was sent, the rating reads back as a whole number.
        QVERIFY(page.front().rate && page.front().rate->isInteger());
        QCOMPARE(page.front().rate->toInt(), 3);
    }

    void aRatingRestartsTheCommentsList()
    {
        newStudent("DARVEL-ACCESS-20");
        cubit().initComments(QStringLiteral("20"));
        pageToTheEnd(*cubit().commentsController);
        m_server.clearRequests();
        QVERIFY(await(cubit().wrtieComment(QStringLiteral("شرح واضح"), QStringLiteral("20"), 5)));
        // The test does not start the list again; posting the rating does. Both conditions are
        // needed, since a restarted list can be idle or empty for a moment before its first page
        // is in.
        QTRY_VERIFY(cubit().commentsController->rowCount() > 0 && !cubit().commentsController->isFetching());
        // Just the first query is compared, so the test does not care whether further pages
        // follow. value(0) gives an empty string if there was no query, which fails the comparison
        // cleanly.
        QCOMPARE(queriesTo(m_server, "GET", "course/20/comments").value(0), QStringLiteral("page=1"));
        QCOMPARE(cubit().commentsController->itemAt(0).comment.value_or(QString()),
                 QStringLiteral("شرح واضح"));
    }

    void aStudentWhoIsNotEnrolledIsRefused()
    {
        newStudent();
        QVERIFY(!await(cubit().wrtieComment(QStringLiteral("جيد"), QStringLiteral("5"), 4)));
        QCOMPARE(m_env.feedback.failedMessages(), QStringList({ "يجب الاشتراك في الدورة لإضافة تقييم" }));
        QVERIFY(m_env.feedback.successMessages().isEmpty());
    }

    void aCourseIsRatedOnce()
    {
        newStudent("DARVEL-ACCESS-41");
        QVERIFY(await(cubit().wrtieComment(QStringLiteral("تعليق أول"), QStringLiteral("41"), 4)));
        m_env.feedback.clear();
        QVERIFY(!await(cubit().wrtieComment(QStringLiteral("تعليق ثان"), QStringLiteral("41"), 2)));
        QCOMPARE(m_env.feedback.failedMessages(), QStringList({ "لقد قمت بتقييم هذه الدورة من قبل" }));
        // The page is read through the repository and not from the cubit's list, so the count
        // reflects what the server stored.
        const std::optional<CommentsModel> page
            = await(CoursesRepo::getCoursesComments(1, QStringLiteral("41")));
        QVERIFY(page && page->data);
        // Each comparison adds 0 or 1, and a comment without text matches neither. One in total,
        // and not two, means that the refused rating left no row behind.
        int mine = 0;
        for (const Comment& c : *page->data)
            mine += c.comment == QStringLiteral("تعليق أول") || c.comment == QStringLiteral("تعليق ثان");
        QCOMPARE(mine, 1);
        // Another student still rates the course.
        newStudent("DARVEL-ACCESS-41");
        QVERIFY(await(cubit().wrtieComment(QStringLiteral("تعليق آخر"), QStringLiteral("41"), 5)));
    }
};

QTEST_GUILESS_MAIN(TestCourseComments)
#include "tst_course_comments.moc"
