// Exams against the demo academy server: a student answers an exam and gets the score, the exam's
// counts follow the sheet, a taken exam comes back as a result, a question without an id, choices
// kept until they are sent, and failed loads and submissions.
#include "core/utils/holders.h"
#include "data/sources/local/exam_drafts.h"
#include "domain/repo/exam/exam_repo.h"
#include "presentation/screens/questions/cubit/exam_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QSignalSpy>
#include <QTest>

using njson = nlohmann::json;

namespace {

// Both indices count from 0, while unansweredMessage() counts questions from 1: pick(cubit, 1, 1)
// answers the question whose message is unansweredMessage(2). An exam must be loaded first, and
// the result is selectAnswer()'s own, false when the choice was not taken.
bool pick(ExamCubit& cubit, int question, int answer)
{
    const Questions& q = cubit.exam.data->questions->at(static_cast<std::size_t>(question));
    return cubit.selectAnswer(q, q.answers->at(static_cast<std::size_t>(answer)));
}

// Reads the id from the exam the cubit holds now, so the expected values follow the server's data
// instead of being written into the tests. The optionals are dereferenced unchecked: call it only
// after a successful getExam() and for a question and answer that exist.
std::int64_t answerId(const ExamCubit& cubit, int question, int answer)
{
    return *cubit.exam.data->questions->at(static_cast<std::size_t>(question))
                .answers->at(static_cast<std::size_t>(answer))
                .id;
}

} // namespace

// Each test signs up its own student before it loads an exam, so a sheet sent in one test cannot
// turn the same exam into a result in another. The exams are told apart by id: 1 for the full
// round, 6 for a kept selection, 7 for the question without an id, 2 for drafts, 3 for failed
// loads.
class TestExams : public QObject, ServerSession
{
    Q_OBJECT

    // Exam results are kept per student: each test takes its exams as a new one.
    void newStudent()
    {
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("examinee%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(83000000 + students)));
        // The sign-up leaves requests and perhaps messages behind; without this the overlay and
        // request counts in the tests would include them.
        m_env.feedback.clear();
        m_server.clearRequests();
    }

private Q_SLOTS:
    // Qt Test runs this once before all tests, init() before each test and cleanupTestCase() once
    // at the end, so the server session is shared while freshStart() runs anew for each test.
    void initTestCase() { QVERIFY(startSession()); }
    void init() { freshStart(); }
    void cleanupTestCase() { endSession(); }

    void aStudentAnswersAnExamAndGetsTheScore()
    {
        newStudent();
        ExamCubit& cubit = AppHolders::get<ExamCubit>();
        QStringList states;
        // Every change is noted by name, so comparing the whole list checks the order and also
        // that no further state was published in between.
        connect(&cubit, &CubitBase::changed, this, [&] {
            states << (cubit.state().is<ExamLoading>()       ? QStringLiteral("loading")
                           : cubit.state().is<ExamSuccess>() ? QStringLiteral("success")
                           : cubit.state().is<ExamError>()   ? QStringLiteral("error")
                                                             : QStringLiteral("other"));
        });
        await(cubit.getExam(QStringLiteral("1")));
        QCOMPARE(states, (QStringList { "loading", "success" }));
        QVERIFY(cubit.exam.data);
        QVERIFY(!cubit.exam.data->isResult());
        QCOMPARE(int(cubit.exam.data->questions->size()), 3);
        QVERIFY(cubit.selectedAnswers.empty());
        QCOMPARE(m_env.feedback.showCount, 0); // no overlay for the load
        const njson get = requestsTo(m_server, "GET", "exam/1");
        QCOMPARE(int(get.size()), 1);

        // The second question unanswered: only its message, and nothing is sent.
        QVERIFY(pick(cubit, 0, 0));
        // The third question is answered before the second on purpose. The order of choosing then
        // differs from the order on the exam, which is what the check of the sent form below
        // relies on.
        QVERIFY(pick(cubit, 2, 0));
        QVERIFY(!cubit.validateQuestions());
        // Index 1 was left out, hence message number 2.
        QCOMPARE(cubit.errors, QStringList { ExamCubit::unansweredMessage(2) });
        QVERIFY(requestsTo(m_server, "POST", "exam/1").empty());

        // Right, right, wrong.
        QVERIFY(pick(cubit, 1, 1));
        // Validation starts afresh: the message of the failed run above must be gone, not merely
        // joined by no new one.
        QVERIFY(cubit.validateQuestions());
        QVERIFY(cubit.errors.isEmpty());
        // Set up before the sheet is asked for, as a spy records only what is emitted after its
        // creation. It stays until the end of the test, where its count of 1 shows that the
        // refused second submission emitted nothing.
        QSignalSpy sheets(&cubit, &ExamCubit::sheetReceived);
        QVERIFY(await(cubit.getSheet(QStringLiteral("1"))));
        QCOMPARE(sheets.size(), 1);
        const SheetModel sheet = sheets.at(0).at(0).value<SheetModel>();
        QCOMPARE(sheet.scoreText(), QStringLiteral("2/3"));
        QCOMPARE(sheet.data->examTitle, std::optional<QString>(QStringLiteral("اختبار الوحدة الأولى")));
        // A question without a mark counts as wrong here, so the list has one entry for each
        // question of the sheet.
        QList<bool> perQuestion;
        for (const QuestionsSheet& q : *sheet.data->questions)
            perQuestion << q.isCorrect.value_or(false);
        QCOMPARE(perQuestion, (QList<bool> { true, true, false }));
        // The exam's counts follow the sheet.
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
        QCOMPARE(cubit.exam.data->totalQuestions, std::optional<std::int64_t>(3));
        // Under the loading overlay, in the order the questions were answered.
        QCOMPARE(m_env.feedback.showCount, 1);
        QVERIFY(!m_env.feedback.loadingShowing());
        const njson post = requestsTo(m_server, "POST", "exam/1");
        QCOMPARE(int(post.size()), 1);
        const auto id = [&](int q, int a) { return QString::number(answerId(cubit, q, a)); };
        const auto qid = [&](int q) { return QString::number(*cubit.exam.data->questions->at(q).id); };
        // The index in answers[n] is the place in the order of choosing. Questions 0, 2, 1 were
        // picked in that order, so the exam's third question is sent as answers[1] and its second
        // as answers[2].
        QCOMPARE(formOf(post[0]),
                 (QStringList { "answers[0][answer]=" + id(0, 0), "answers[0][question]=" + qid(0),
                                "answers[1][answer]=" + id(2, 0), "answers[1][question]=" + qid(2),
                                "answers[2][answer]=" + id(1, 1), "answers[2][question]=" + qid(1) }));
        // formOf() yields readable names, so the raw body is checked as well: the brackets of the
        // field names must travel percent-encoded, [ as %5B and ] as %5D.
        QVERIFY(QString::fromStdString(post[0]["body"].get<std::string>())
                    .startsWith(QStringLiteral("answers%5B0%5D%5Banswer%5D=")));

        // Opened again, the exam is a result with the score and the choices made.
        await(cubit.getExam(QStringLiteral("1")));
        QVERIFY(cubit.exam.data->isResult());
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
        QCOMPARE(cubit.exam.data->totalQuestions, std::optional<std::int64_t>(3));
        // All three choices come back, the wrong one included; the score of 2 counts only the
        // right ones.
        QCOMPARE(int(cubit.selectedAnswers.size()), 3);
        QCOMPARE(cubit.selectedAnswers.find(*cubit.exam.data->questions->at(1).id)->id,
                 std::optional<std::int64_t>(answerId(cubit, 1, 1)));
        QCOMPARE(cubit.selectedAnswers.find(*cubit.exam.data->questions->at(2).id)->isCorrect,
                 std::optional<bool>(false));

        // It cannot be sent again: the server's message, and the counts stay.
        QVERIFY(!await(cubit.getSheet(QStringLiteral("1"))));
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("لقد أديت هذا الامتحان من قبل")));
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
        QCOMPARE(sheets.size(), 1);
    }

    // A choice the server kept arrives answered, and is sent first.
    void aKeptSelectionArrivesAnswered()
    {
        newStudent();
        ExamCubit& cubit = AppHolders::get<ExamCubit>();
        await(cubit.getExam(QStringLiteral("6")));
        QCOMPARE(int(cubit.selectedAnswers.size()), 1);
        const std::int64_t first = *cubit.exam.data->questions->at(0).id;
        QCOMPARE(cubit.selectedAnswers.keys(), std::vector<std::int64_t> { first });
        QCOMPARE(cubit.selectedAnswers.find(first)->id, std::optional<std::int64_t>(answerId(cubit, 0, 1)));
        // Loading alone reports nothing: the two open questions appear in the errors only once
        // validateQuestions() has run.
        QCOMPARE(cubit.errors, QStringList());
        QVERIFY(!cubit.validateQuestions());
        QCOMPARE(cubit.errors,
                 (QStringList { ExamCubit::unansweredMessage(2), ExamCubit::unansweredMessage(3) }));
        // Third question before second again, to show that new choices line up behind the kept one
        // in the order they are made.
        QVERIFY(pick(cubit, 2, 0));
        QVERIFY(pick(cubit, 1, 1));
        QVERIFY(cubit.validateQuestions());
        QVERIFY(await(cubit.getSheet(QStringLiteral("6"))));
        const QStringList form = formOf(requestsTo(m_server, "POST", "exam/6")[0]);
        // Each question takes two entries in the form, the answer and then the question, so the
        // n-th answer stands at 2n: entry 0 is the kept choice, entry 2 the answer to the third
        // question. value() gives an empty string past the end, so a short form fails the
        // comparison.
        QCOMPARE(form.value(0), QString("answers[0][answer]=" + QString::number(answerId(cubit, 0, 1))));
        QCOMPARE(form.value(2), QString("answers[1][answer]=" + QString::number(answerId(cubit, 2, 0))));
        // The kept choice was wrong; the two others right.
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
    }

    // A question without an id is not asked for, never sent, and never right.
    void aQuestionWithoutAnId()
    {
        newStudent();
        ExamCubit& cubit = AppHolders::get<ExamCubit>();
        await(cubit.getExam(QStringLiteral("7")));
        QCOMPARE(int(cubit.exam.data->questions->size()), 3);
        QVERIFY(!cubit.exam.data->questions->at(1).id);
        // The choice is refused and leaves no trace in the selections, so nothing can be sent
        // under a missing id.
        QVERIFY(!pick(cubit, 1, 1));
        QVERIFY(cubit.selectedAnswers.empty());
        QVERIFY(!cubit.validateQuestions());
        // Numbers follow the place on the exam: the question without an id is skipped but still
        // counted, so the last one is 3 and not 2.
        QCOMPARE(cubit.errors,
                 (QStringList { ExamCubit::unansweredMessage(1), ExamCubit::unansweredMessage(3) }));
        QVERIFY(pick(cubit, 0, 0));
        QVERIFY(pick(cubit, 2, 0));
        QVERIFY(cubit.validateQuestions());
        QSignalSpy sheets(&cubit, &ExamCubit::sheetReceived);
        QVERIFY(await(cubit.getSheet(QStringLiteral("7"))));
        // Two questions with two fields each make 4 entries; the third question adds none. The
        // sheet below still counts it, marked wrong, which gives 2 of 3.
        QCOMPARE(int(formOf(requestsTo(m_server, "POST", "exam/7")[0]).size()), 4);
        const SheetModel sheet = sheets.at(0).at(0).value<SheetModel>();
        QCOMPARE(sheet.scoreText(), QStringLiteral("2/3"));
        QCOMPARE(sheet.data->questions->at(1).isCorrect, std::optional<bool>(false));
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
        QCOMPARE(cubit.exam.data->totalQuestions, std::optional<std::int64_t>(3));
    }

    // Choices survive a closed window (fresh holders) and are forgotten once sent.
    void keptChoicesAreRestoredThenRemoved()
    {
        newStudent();
        {
            ExamCubit& cubit = AppHolders::get<ExamCubit>();
            await(cubit.getExam(QStringLiteral("2")));
            // Second question first, so that the order of the restored keys can be told from the
            // order on the exam.
            QVERIFY(pick(cubit, 1, 2));
            QVERIFY(pick(cubit, 0, 1));
        }
        QVERIFY(storedText("examDrafts") != QStringLiteral("<absent>"));
        // Fresh holders have no selections of their own, so whatever shows up after the next load
        // comes from the stored draft or the reply. The inner block keeps the old reference from
        // being used past this point.
        AppHolders::reset();
        ExamCubit& cubit = AppHolders::get<ExamCubit>();
        await(cubit.getExam(QStringLiteral("2")));
        const std::int64_t q1 = *cubit.exam.data->questions->at(0).id;
        const std::int64_t q2 = *cubit.exam.data->questions->at(1).id;
        QCOMPARE(cubit.selectedAnswers.keys(), (std::vector<std::int64_t> { q2, q1 }));
        QCOMPARE(cubit.selectedAnswers.find(q2)->id, std::optional<std::int64_t>(answerId(cubit, 1, 2)));
        // A failed send keeps them.
        QVERIFY(pick(cubit, 2, 3));
        // Only the next submission fails, with status 500 and no body; as the fault holds for one
        // request, the second getSheet() reaches the real answer.
        m_server.setFault({ { "method", "POST" },
                            { "path", "exam/2" },
                            { "times", 1 },
                            { "status", 500 },
                            { "empty", true } });
        QVERIFY(!await(cubit.getSheet(QStringLiteral("2"))));
        // Two restored choices and the one just picked: the draft also follows choices made after
        // a restore.
        QCOMPARE(int(ExamDrafts::choices(QStringLiteral("2")).size()), 3);
        QVERIFY(await(cubit.getSheet(QStringLiteral("2"))));
        QVERIFY(ExamDrafts::choices(QStringLiteral("2")).empty());
        // Beyond the empty list for this exam, the whole stored entry goes when no draft is left
        // in it.
        QCOMPARE(storedText("examDrafts"), QStringLiteral("<absent>"));
        // Right answers of exam 2: the second, the third, the fourth.
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(3));
    }

    void aFailedLoadKeepsThePreviousExam()
    {
        newStudent();
        ExamCubit& cubit = AppHolders::get<ExamCubit>();
        await(cubit.getExam(QStringLiteral("3")));
        QVERIFY(cubit.state().is<ExamSuccess>());
        // The state turns to an error, but the exam loaded before stays in the cubit, so the id
        // read below is still 3.
        await(cubit.getExam(QStringLiteral("999")));
        QVERIFY(cubit.state().is<ExamError>());
        QCOMPARE(cubit.exam.data->id, std::optional<QString>(QStringLiteral("3")));
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("الامتحان غير موجود")));
        // A reply of another shape fails the same way.
        m_server.setFault({ { "method", "GET" },
                            { "path", "exam/3" },
                            { "times", 1 },
                            { "json", { { "data", { { "id", 3 } } } } } });
        await(cubit.getExam(QStringLiteral("3")));
        QVERIFY(cubit.state().is<ExamError>());
    }
};

// Runs the tests with a core application, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExams)
#include "tst_exams.moc"
