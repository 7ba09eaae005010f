// Enrolment with the code of an access link, a course's students and the questions to its
// instructor, against the demo academy server: what the server answers each kind of code, the
// course the user then owns, the students list page by page, and the question sent as typed.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/screens/ask_question/cubit/ask_question_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/enroll_from_link/cubit/enroll_from_link_cubit.h"
#include "presentation/screens/my_courses/cubit/my_courses_cubit.h"
#include "presentation/screens/student_enrollments/cubit/online_students_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QSignalSpy>
#include <QTest>

using Status = PagingControllerBase::Status;

namespace {
// A student without a name still adds an entry, an empty one, so the size of the result equals the
// number of rows in the list.
QStringList namesOf(const PagingController<OnlineStudentData>& list)
{
    QStringList out;
    for (const OnlineStudentData& s : list.items())
        out << s.name.value_or(QString());
    return out;
}
} // namespace

// Each test signs in the kind of user it needs, drives one cubit and compares the server's log
// with the feedback the user saw. The enrolment, my-courses and students cubits are the shared
// ones from AppHolders, so signal spies are created after any preparation. The question cubit is
// built afresh in each test.
class TestCourseEnrolment : public QObject, ServerSession
{
    Q_OBJECT

    EnrollFromLinkCubit& enrol() const { return AppHolders::get<EnrollFromLinkCubit>(); }

    void newStudent()
    {
        // The counter runs on through all tests and rows, so each call creates another account:
        // the first gets 05 followed by 86000001.
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("joiner%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(86000000 + students)));
        // The traces of signing up are removed, so that later counts start from nothing.
        m_env.feedback.clear();
        m_server.clearRequests();
    }

    // Scrolls a started list to its end as a view would.
    static void waitForTheEnd(PagingControllerBase* list)
    {
        // The list must have been started already, by the test or by the cubit.
        scrollToTheEnd(list);
        // An error status would pass here as well, since it is neither of the two. Tests compare
        // the exact status afterwards when it matters.
        QVERIFY(list->status() != Status::ongoing && list->status() != Status::loadingFirstPage);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    void init() { freshStart(); }
    void cleanupTestCase() { endSession(); }

    void eachKindOfCodeGetsItsAnswer_data()
    {
        QTest::addColumn<QString>("code");
        // A code used first by another student, or by this one, before the one tried.
        QTest::addColumn<QString>("usedBefore");
        QTest::addColumn<bool>("byAnother");
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<QString>("message");
        QTest::newRow("shared code") << "DARVEL-ACCESS-20"
                                     << "" << false << true << "تم الاشتراك في الدورة بنجاح";
        // A shared code stays valid after another student has used it. The row named "single use,
        // taken" goes through the same steps with a code that does not.
        QTest::newRow("shared code used by others")
            << "DARVEL-ACCESS-41"
            << "DARVEL-ACCESS-41" << true << true << "تم الاشتراك في الدورة بنجاح";
        QTest::newRow("unknown") << "NO-SUCH-CODE"
                                 << "" << false << false << "رمز الاشتراك غير صحيح";
        QTest::newRow("used") << "DARVEL-USED-9"
                              << "" << false << false << "رمز الاشتراك مستخدم من قبل";
        QTest::newRow("expired") << "DARVEL-EXPIRED-14"
                                 << "" << false << false << "انتهت صلاحية رمز الاشتراك";
        // Here the same student uses the code twice, so the refusal is about the course already
        // being theirs and not about the code being spent.
        QTest::newRow("course already owned")
            << "DARVEL-ACCESS-3"
            << "DARVEL-ACCESS-3" << false << false << "أنت مشترك في هذه الدورة بالفعل";
        QTest::newRow("single use, taken")
            << "DARVEL-ONCE-25"
            << "DARVEL-ONCE-25" << true << false << "رمز الاشتراك مستخدم من قبل";
        // The code itself contains an ampersand and an equals sign. Unescaped, it would split into
        // two form fields, the second naming course 3.
        QTest::newRow("letters outside ASCII") << "رمز&course=3"
                                               << "" << false << false << "رمز الاشتراك غير صحيح";
    }
    void eachKindOfCodeGetsItsAnswer()
    {
        QFETCH(QString, code);
        QFETCH(QString, usedBefore);
        QFETCH(bool, byAnother);
        QFETCH(bool, enrolled);
        QFETCH(QString, message);
        newStudent();
        if (!usedBefore.isEmpty()) {
            QVERIFY(enrolWithCode(usedBefore));
            // Signing up a second account makes it the current one, so the code tried below comes
            // from a student who has not used it.
            if (byAnother)
                newStudent();
        }
        // Using the code beforehand leaves its own request and success message, which must not
        // count towards the attempt under test.
        m_env.feedback.clear();
        m_server.clearRequests();
        // Both spies watch the shared cubit and are created after the preparation, so they record
        // this one attempt.
        QSignalSpy done(&enrol(), &EnrollFromLinkCubit::enrolled);
        QSignalSpy states(&enrol(), &CubitBase::changed);
        await(enrol().enrollFromLink(code));

        // Loading, then the outcome; one POST with the code as its only field, sent as it came.
        QCOMPARE(states.count(), 2);
        const nlohmann::json posts = requestsTo(m_server, "POST", "course-enroll");
        QCOMPARE(posts.size(), std::size_t(1));
        // A single entry shows that the code arrived whole. For the row with letters outside
        // ASCII, the text after its ampersand is still part of the one field.
        QCOMPARE(formOf(posts[0]), QStringList { QStringLiteral("course=") + code });
        // Enrolling from a link does not raise the loading overlay, unlike sending a question,
        // where the count is 1.
        QCOMPARE(m_env.feedback.showCount, 0);
        if (enrolled) {
            QVERIFY(enrol().state().is<EnrollFromLinkSuccess>());
            QCOMPARE(done.count(), 1);
            QCOMPARE(m_env.feedback.successMessages(), QStringList { message });
            QVERIFY(m_env.feedback.failedMessages().isEmpty());
        } else {
            QVERIFY(enrol().state().is<EnrollFromLinkError>());
            QCOMPARE(done.count(), 0);
            QCOMPARE(m_env.feedback.failedMessages(), QStringList { message });
            QVERIFY(m_env.feedback.successMessages().isEmpty());
        }
    }

    void aCourseJoinedByCodeAppearsInMyCourses()
    {
        newStudent();
        MyCoursesCubit& mine = AppHolders::get<MyCoursesCubit>();
        mine.initMyCourses();
        mine.pendingCoursesController->start();
        waitForTheEnd(mine.pendingCoursesController);
        // The list has to be seen empty first. Only then does the single row found later prove
        // that the enrolment put it there.
        QCOMPARE(mine.pendingCoursesController->status(), Status::noItemsFound);

        // The test does not touch the list after this call. Waiting for its end again works
        // because a successful enrolment restarts it.
        await(enrol().enrollFromLink(QStringLiteral("DARVEL-ACCESS-20")));
        QVERIFY(enrol().state().is<EnrollFromLinkSuccess>());
        // The list started again by itself and now holds the course.
        waitForTheEnd(mine.pendingCoursesController);
        QCOMPARE(mine.pendingCoursesController->rowCount(), 1);
        QCOMPARE(mine.pendingCoursesController->itemAt(0).course->id, QStringLiteral("20"));
    }

    void aFailedEnrolmentIsAnError()
    {
        newStudent();
        // The server fails before it enrols anyone.
        m_server.setFault({ { "method", "POST" },
                            { "path", "course-enroll" },
                            { "status", 500 },
                            { "json", { { "message", "Server Error" } } },
                            { "times", 1 } });
        QSignalSpy done(&enrol(), &EnrollFromLinkCubit::enrolled);
        // The fault is good for one request, so this attempt meets the 500 and the repeat below
        // reaches the real handler. Had the first attempt used up the code or joined the course,
        // the repeat would be refused.
        await(enrol().enrollFromLink(QStringLiteral("DARVEL-ACCESS-20")));
        QVERIFY(enrol().state().is<EnrollFromLinkError>());
        QCOMPARE(done.count(), 0);
        QCOMPARE(m_env.feedback.failedMessages().size(), 1);
        // Nothing was joined: the same code works once the server answers.
        await(enrol().enrollFromLink(QStringLiteral("DARVEL-ACCESS-20")));
        QVERIFY(enrol().state().is<EnrollFromLinkSuccess>());
    }

    void studentsComePageByPage()
    {
        OnlineStudentsCubit& cubit = AppHolders::get<OnlineStudentsCubit>();
        QObject owner;
        // The list is created for the given owner, and the cubit keeps a pointer to the latest
        // one. Creating it does not load anything; the caller has to start it.
        PagingController<OnlineStudentData>* list = cubit.startList(QStringLiteral("1"), &owner);
        QCOMPARE(cubit.pagingController.data(), list);
        list->start();
        waitForTheEnd(list);
        QCOMPARE(list->status(), Status::completed);
        // The demo student and thirteen classmates: two pages, then an empty third that ends the list.
        QCOMPARE(queriesTo(m_server, "GET", "course/1/online-students"),
                 (QStringList { "page=1", "page=2", "page=3" }));
        const QStringList names = namesOf(*list);
        // namesOf() gives one entry per row, so this counts the students as well: the demo student
        // and thirteen others make 14.
        QCOMPARE(names.size(), 14);
        QVERIFY(names.contains(QStringLiteral("طالب دارفل")));
        QVERIFY(names.contains(QStringLiteral("ريم السبيعي")));
        // Everyone has a picture address: their own, or the server's generated one.
        for (const OnlineStudentData& s : list->items())
            QVERIFY(s.profile && s.profile->startsWith(QLatin1String("uploads/")));
        QVERIFY(m_env.feedback.snacks.isEmpty());
        QCOMPARE(m_env.feedback.showCount, 0);

        // A list of its own per page: the one before is left to its owner.
        QObject second;
        PagingController<OnlineStudentData>* other = cubit.startList(QStringLiteral("7"), &second);
        QVERIFY(other != list);
        QCOMPARE(cubit.pagingController.data(), other);
        // The second list was created but not started, and the first still has all its rows: a new
        // page does not empty the list of the page before it.
        QCOMPARE(list->rowCount(), 14);
    }

    void aListWithoutStudents_data()
    {
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<QVariantMap>("fault");
        QTest::addColumn<bool>("snack");
        QTest::newRow("no students") << "30" << QVariantMap {} << false;
        QTest::newRow("unknown course") << "99999" << QVariantMap {} << true;
        // The map is a short form that the test expands: a status becomes a refused request, and a
        // patch names the place where the number 45 replaces the real value.
        QTest::newRow("refused") << "1" << QVariantMap { { "status", 500 } } << true;
        QTest::newRow("a name of another type")
            << "1" << QVariantMap { { "patch", QStringLiteral("/data/0/name") } } << true;
        QTest::newRow("data not a list")
            << "1" << QVariantMap { { "patch", QStringLiteral("/data") } } << true;
    }
    void aListWithoutStudents()
    {
        QFETCH(QString, courseId);
        QFETCH(QVariantMap, fault);
        QFETCH(bool, snack);
        if (!fault.isEmpty()) {
            nlohmann::json spec { { "method", "GET" },
                                  { "path", "course/" + courseId.toStdString() + "/online-students" },
                                  { "times", 1 } };
            if (fault.contains("status"))
                spec["status"] = fault["status"].toInt();
            // 45 is neither a text nor a list, so the same value breaks both the name and the data
            // rows.
            if (fault.contains("patch"))
                spec["patch"] = nlohmann::json::array(
                    { { { "pointer", fault["patch"].toString().toStdString() }, { "value", 45 } } });
            m_server.setFault(spec);
        }
        QObject owner;
        PagingController<OnlineStudentData>* list
            = AppHolders::get<OnlineStudentsCubit>().startList(courseId, &owner);
        list->start();
        waitForTheEnd(list);
        // A failed first page is an empty one: the list shows its empty view and asks no more.
        QCOMPARE(list->status(), Status::noItemsFound);
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(!m_env.feedback.failedMessages().isEmpty(), snack);
        // One request in every row: neither an empty nor a failed first page leads to a second
        // one.
        QCOMPARE(queriesTo(m_server, "GET", "course/" + courseId.toStdString() + "/online-students").size(),
                 1);
    }

    void aQuestionIsSentAsTyped_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("sent");
        // Whether the server takes it: like the academy's, it reads a question of blanks as none.
        QTest::addColumn<bool>("taken");
        QTest::newRow("words") << "ما الفرق بين القائمة والصف؟ a=b&c" << true << true;
        // The client sends the blanks untouched and leaves the refusal to the server, so sent and
        // taken differ in this row alone.
        QTest::newRow("blanks only") << "   " << true << false;
        // The line breaks, including the last one, must reach the server, so the text may not be
        // trimmed on the way.
        QTest::newRow("lines kept") << "سطر أول\nسطر ثان\n" << true << true;
        // The limit is inclusive: 2000 units are sent, and 2001 stop in the client before any
        // request is made.
        QTest::newRow("2000 characters") << QString(2000, QLatin1Char('x')) << true << true;
        QTest::newRow("2001 characters") << QString(2001, QLatin1Char('x')) << false << false;
        QTest::newRow("empty") << "" << false << false;
        // Counted in UTF-16 units: 1000 emoji are 2000 units.
        QTest::newRow("1000 emoji") << QString::fromUtf8("😀").repeated(1000) << true << true;
        // 1001 emoji make 2002 units and are over the limit, although a reader would count only
        // 1001 characters.
        QTest::newRow("1001 emoji") << QString::fromUtf8("😀").repeated(1001) << false << false;
    }
    void aQuestionIsSentAsTyped()
    {
        QFETCH(QString, question);
        QFETCH(bool, sent);
        QFETCH(bool, taken);
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        // Logging in makes requests of its own and may leave messages, so both records are emptied
        // before the question is sent.
        m_server.clearRequests();
        m_env.feedback.clear();
        // A cubit of its own starts each row in its first state with no form callback set, so
        // sendQuestion() judges the text by itself.
        AskQuestionCubit cubit;
        cubit.questionController = question;
        QSignalSpy states(&cubit, &CubitBase::changed);
        QCOMPARE(await(cubit.sendQuestion(QStringLiteral("1"))), taken);
        const nlohmann::json posts = requestsTo(m_server, "POST", "course/1/questions");
        if (!sent) {
            QCOMPARE(posts.size(), std::size_t(0));
            // A question stopped in the client leaves no trace: no request, no state change and no
            // snack. The return keeps the assertions about a sent question from running.
            QCOMPARE(states.count(), 0);
            QVERIFY(m_env.feedback.snacks.isEmpty());
            return;
        }
        QCOMPARE(posts.size(), std::size_t(1));
        QCOMPARE(formOf(posts[0]), QStringList { QStringLiteral("question=") + question });
        // Loading, then the outcome, under the loading overlay.
        QCOMPARE(states.count(), 2);
        // The overlay was shown once and is down again when the call returns, on a refusal as well
        // as on success.
        QCOMPARE(m_env.feedback.showCount, 1);
        QVERIFY(!m_env.feedback.loadingShowing());
        if (!taken) {
            QVERIFY(cubit.state().is<AskQuestionErrorState>());
            // The message is looked for among the others and need not be the only one, so a
            // further failure message beside it is accepted.
            QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("حدث خطأ أثناء إرسال السؤال")));
            return;
        }
        QVERIFY(cubit.state().is<AskQuestionSuccessState>());
        QCOMPARE(
            m_env.feedback.successMessages(),
            QStringList { QStringLiteral("تم إرسال سؤالك بنجاح، سيتم الرد عليك عبر البريد الإلكتروني") });
    }

    void aQuestionThatFailsIsAnError_data()
    {
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<int>("status");
        // Course 3 is not the demo student's: the server refuses the question.
        QTest::newRow("not enrolled") << "3" << 0;
        QTest::newRow("server error") << "1" << 500;
        QTest::newRow("no such course") << "99999" << 0;
    }
    void aQuestionThatFailsIsAnError()
    {
        QFETCH(QString, courseId);
        QFETCH(int, status);
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        if (status)
            m_server.setFault({ { "method", "POST" },
                                { "path", "course/" + courseId.toStdString() + "/questions" },
                                { "status", status },
                                { "times", 1 } });
        m_env.feedback.clear();
        AskQuestionCubit cubit;
        cubit.questionController = QStringLiteral("سؤال");
        // Whatever the cause, the outcome is the same: a false result, the error state and the
        // overlay closed. The text field is left alone, so the user can try again without
        // retyping.
        QVERIFY(!await(cubit.sendQuestion(courseId)));
        QVERIFY(cubit.state().is<AskQuestionErrorState>());
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("حدث خطأ أثناء إرسال السؤال")));
        QVERIFY(!m_env.feedback.loadingShowing());
        // The question is still there to send again.
        QCOMPARE(cubit.questionController, QStringLiteral("سؤال"));
    }

    void theFormDecidesWhenItIsSet()
    {
        AskQuestionCubit cubit;
        // The text would be accepted on its own, so the callback's answer is the one thing that
        // can stop the question here.
        cubit.questionController = QStringLiteral("سؤال");
        int asked = 0;
        cubit.formKey = [&asked] {
            ++asked;
            return false;
        };
        m_server.clearRequests();
        QVERIFY(!await(cubit.sendQuestion(QStringLiteral("1"))));
        // The form is consulted exactly once per attempt, and its false ends the call before any
        // request goes out.
        QCOMPARE(asked, 1);
        QCOMPARE(requestsTo(m_server, "POST", "course/1/questions").size(), std::size_t(0));
    }
};

// The signals, timers and awaited replies of these tests need a running event loop but no window,
// which the guiless main provides through QCoreApplication.
QTEST_GUILESS_MAIN(TestCourseEnrolment)
#include "tst_course_enrolment.moc"
