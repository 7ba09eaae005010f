// The exam holder's choices without a server: what a loaded exam arrives with, which questions the
// validation asks for, and the choices kept in the store per exam until they are sent.
#include "data/sources/local/cache_helper.h"
#include "data/sources/local/exam_drafts.h"
#include "presentation/screens/questions/cubit/exam_cubit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds an exam body around the given JSON list of questions. Passing "null" gives an exam
// without questions, and the type "result" makes it one already taken.
ExamModel examFrom(const QString& questions, const QString& type = QStringLiteral("exam"))
{
    ordered_json body = ordered_json::object();
    body["data"] = ordered_json::object();
    body["data"]["id"] = "9";
    body["data"]["type"] = type.toStdString();
    body["data"]["questions"] = ordered_json::parse(questions.toStdString());
    return ExamModel::fromJson(body);
}

// "question:answer" per filed choice in the map's order; "-" for an empty choice.
QString filed(const ExamCubit& cubit)
{
    QStringList out;
    // The keys come from the map itself, so find() has an entry for each and its result is used
    // without a null check.
    for (const std::int64_t key : cubit.selectedAnswers.keys()) {
        const Answers* a = cubit.selectedAnswers.find(key);
        out << QString::number(key) + u':' + (a->id ? QString::number(*a->id) : QStringLiteral("-"));
    }
    return out.join(u',');
}

// Three questions (ids 1, 2, 3) with two answers each (ids 11/12, 21/22, 31/32).
const QString kThree = QStringLiteral(
    R"([{"id":1,"question":"أ","answers":[{"id":11,"question_id":1},{"id":12,"question_id":1}]},)"
    R"({"id":2,"question":"ب","answers":[{"id":21,"question_id":2},{"id":22,"question_id":2}]},)"
    R"({"id":3,"question":"ج","answers":[{"id":31,"question_id":3},{"id":32,"question_id":3}]}])");

// Picks the answer at `answer` of the question at `question`, as the question's view does.
bool pick(ExamCubit& cubit, int question, int answer)
{
    // Takes positions, not ids: with kThree, question 2 and answer 1 mean answer 32 of question 3.
    // An exam with questions and answers must have been taken first, as they are dereferenced
    // unchecked. Returns what selectAnswer() says, false for a refused choice.
    const Questions& q = cubit.exam.data->questions->at(static_cast<std::size_t>(question));
    return cubit.selectAnswer(q, q.answers->at(static_cast<std::size_t>(answer)));
}

} // namespace

// The folder lives as long as the test object, while init() and cleanup() open and close the store
// around each test and each data row.
class TestExamChoices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Closing and opening the same folder imitates a restart, so only what was really stored can
    // come back.
    void reopenStore()
    {
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Deletes the folder itself along with its content, so CacheHelper::init() has to create
        // it anew. Choices from an earlier test would otherwise be filled in here.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

    // QTest runs this after a failed test too, so the next init() starts from a closed store.
    void cleanup() { CacheHelper::close(); }

    void prefill_data()
    {
        QTest::addColumn<QString>("questions");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing selected") << kThree << "exam"
                                          << "";
        // Answers 2 and 3 are both marked as selected; the first in list order wins.
        QTest::newRow("the first selected answer")
            << R"([{"id":5,"answers":[{"id":1,"is_selected":false},{"id":2,"is_selected":true},{"id":3,"is_selected":true}]}])"
            << "exam"
            << "5:2";
        // The choices follow the order of the questions, not their ids, so 8 comes before 2.
        // Question 4 has no selected answer and is left out.
        QTest::newRow("question order")
            << R"([{"id":8,"answers":[{"id":80,"is_selected":true}]},{"id":4,"answers":[{"id":40}]},)"
               R"({"id":2,"answers":[{"id":20,"is_selected":true}]}])"
            << "exam"
            << "8:80,2:20";
        // A question with no answers key gets an empty choice, whereas an empty list of answers
        // files nothing.
        QTest::newRow("no answers: an empty choice") << R"([{"id":6,"question":"x"},{"id":7,"answers":[]}])"
                                                     << "exam"
                                                     << "6:-";
        QTest::newRow("a question without an id is never filed")
            << R"([{"answers":[{"id":1,"is_selected":true}]},{"question":"y"},{"id":3,"answers":[{"id":30,"is_selected":true}]}])"
            << "exam"
            << "3:30";
        // Only is_selected decides: answer 12 is filed although answer 11 is the correct one.
        QTest::newRow("a taken exam")
            << R"([{"id":1,"answers":[{"id":11,"is_selected":false,"is_correct":true},{"id":12,"is_selected":true,"is_correct":false}]}])"
            << "result"
            << "1:12";
        QTest::newRow("no questions") << "null"
                                      << "result"
                                      << "";
    }

    void prefill()
    {
        QFETCH(QString, questions);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        ExamCubit cubit;
        // A leftover error shows that takeExam() clears the list.
        cubit.errors << QStringLiteral("old");
        cubit.takeExam(QStringLiteral("9"), examFrom(questions, type));
        QVERIFY(cubit.state().is<ExamSuccess>());
        QCOMPARE(filed(cubit), expected);
        QVERIFY(cubit.errors.isEmpty());
        QCOMPARE(cubit.examId(), QStringLiteral("9"));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("questions");
        QTest::addColumn<QList<int>>("picks"); // the questions answered, each with its first answer
        QTest::addColumn<QStringList>("errors");
        // The message for 0 ends in that digit, so dropping one character leaves the common start,
        // to which each row adds its number.
        const QString m = ExamCubit::unansweredMessage(0).chopped(1);
        QTest::newRow("the second unanswered") << kThree << QList<int> { 0, 2 } << QStringList { m + "2" };
        QTest::newRow("none answered")
            << kThree << QList<int> {} << QStringList { m + "1", m + "2", m + "3" };
        QTest::newRow("all answered") << kThree << QList<int> { 2, 0, 1 } << QStringList {};
        // The question without an id is passed over, yet the one after it is still asked for as
        // number 3.
        QTest::newRow("a question without an id is not asked for")
            << R"([{"id":1,"answers":[{"id":11}]},{"question":"x","answers":[{"id":21}]},{"id":3,"answers":[{"id":31}]}])"
            << QList<int> {} << QStringList { m + "1", m + "3" };
        // The empty choice filed on loading, as the prefill rows show, is what makes this question
        // count as answered.
        QTest::newRow("no answers counts as answered")
            << R"([{"id":1,"question":"x"},{"id":2,"answers":[{"id":21}]}])" << QList<int> {}
            << QStringList { m + "2" };
        QTest::newRow("no questions") << "null" << QList<int> {} << QStringList {};
    }

    void validation()
    {
        QFETCH(QString, questions);
        QFETCH(QList<int>, picks);
        QFETCH(QStringList, errors);
        ExamCubit cubit;
        cubit.takeExam(QStringLiteral("9"), examFrom(questions));
        for (const int q : picks)
            QVERIFY(pick(cubit, q, 0));
        QCOMPARE(cubit.validateQuestions(), errors.isEmpty());
        QCOMPARE(cubit.errors, errors);
        // A second run starts afresh.
        QCOMPARE(cubit.validateQuestions(), errors.isEmpty());
        // If the list were not cleared at the start of a run, each message would now be in it
        // twice.
        QCOMPARE(cubit.errors, errors);
    }

    void messageText()
    {
        QCOMPARE(ExamCubit::unansweredMessage(12), QStringLiteral("الرجاء الإجابة على السؤال رقم 12"));
    }

    // Refused choices must leave no trace in the cubit or in the store. Validation still passes,
    // because a question that cannot be answered must not block sending.
    void aQuestionWithoutAnIdCannotBeAnswered()
    {
        ExamCubit cubit;
        cubit.takeExam(
            QStringLiteral("9"),
            examFrom(R"([{"question":"x","answers":[{"id":5}]},{"question":"y","answers":[{"id":6}]}])"));
        QVERIFY(!pick(cubit, 0, 0));
        QVERIFY(!pick(cubit, 1, 0));
        QVERIFY(cubit.selectedAnswers.empty());
        QVERIFY(cubit.validateQuestions());
        QVERIFY(ExamDrafts::choices(QStringLiteral("9")).empty());
    }

    void answeringAgainKeepsTheOrder()
    {
        ExamCubit cubit;
        cubit.takeExam(QStringLiteral("9"), examFrom(kThree));
        QVERIFY(pick(cubit, 2, 0));
        QVERIFY(pick(cubit, 0, 0));
        // Replaces answer 31 of question 3 in place, so the question stays ahead of question 1,
        // which was answered later.
        QVERIFY(pick(cubit, 2, 1));
        QCOMPARE(filed(cubit), QStringLiteral("3:32,1:11"));
    }

    // Choices survive a new session of the store and come back for their exam only.
    void keptChoicesComeBack()
    {
        {
            // The inner scope ends this cubit before the store is reopened, so the choices below
            // can come only from the store.
            ExamCubit cubit;
            cubit.takeExam(QStringLiteral("9"), examFrom(kThree));
            QVERIFY(pick(cubit, 1, 1));
            QVERIFY(pick(cubit, 0, 0));
        }
        reopenStore();
        ExamCubit cubit;
        cubit.takeExam(QStringLiteral("9"), examFrom(kThree));
        // Choices return in the order they were made, question 2 first, not in the order of the
        // questions.
        QCOMPARE(filed(cubit), QStringLiteral("2:22,1:11"));
        // The questions are the same but the exam id differs, so nothing may be filled in.
        cubit.takeExam(QStringLiteral("10"), examFrom(kThree));
        QCOMPARE(filed(cubit), QString());
    }

    // The server's own selections come first and win; a kept choice that no longer fits is dropped.
    void keptChoicesYieldToTheServer()
    {
        // One kept choice per case: 3:31 fits, 1:12 loses to the server's 11, 2:99 names an answer
        // that question 2 lacks, and 7:70 names a question that the exam lacks.
        ExamDrafts::keep(QStringLiteral("9"), { { 3, 31 }, { 1, 12 }, { 2, 99 }, { 7, 70 } });
        ExamCubit cubit;
        cubit.takeExam(
            QStringLiteral("9"),
            examFrom(R"([{"id":1,"answers":[{"id":11,"is_selected":true},{"id":12}]},)"
                     R"({"id":2,"answers":[{"id":21}]},{"id":3,"answers":[{"id":31},{"id":32}]}])"));
        QCOMPARE(filed(cubit), QStringLiteral("1:11,3:31"));
        // What is kept next is what the user chose, not what the server selected.
        QVERIFY(pick(cubit, 1, 0));
        QCOMPARE(ExamDrafts::choices(QStringLiteral("9")),
                 (std::vector<ExamDrafts::Choice> { { 3, 31 }, { 2, 21 } }));
    }

    // An exam of type "result" can no longer be answered, so loading it removes its kept choices
    // from the store as well as ignoring them.
    void aTakenExamForgetsItsKeptChoices()
    {
        ExamDrafts::keep(QStringLiteral("9"), { { 1, 12 } });
        ExamCubit cubit;
        cubit.takeExam(QStringLiteral("9"), examFrom(kThree, QStringLiteral("result")));
        QCOMPARE(filed(cubit), QString());
        QVERIFY(ExamDrafts::choices(QStringLiteral("9")).empty());
    }

    void onlyTheLatestExamsAreKept()
    {
        // Runs limit + 1 times, one exam more than may be kept, so just the oldest, exam 0, is
        // pushed out. The answer id equals the exam number, which shows whose choice comes back.
        for (int e = 0; e <= ExamDrafts::limit; ++e)
            ExamDrafts::keep(QString::number(e), { { 1, e } });
        QVERIFY(ExamDrafts::choices(QStringLiteral("0")).empty());
        QCOMPARE(ExamDrafts::choices(QStringLiteral("1")), (std::vector<ExamDrafts::Choice> { { 1, 1 } }));
        QCOMPARE(ExamDrafts::choices(QString::number(ExamDrafts::limit)),
                 (std::vector<ExamDrafts::Choice> { { 1, ExamDrafts::limit } }));
        // Forgetting every exam leaves nothing in the store.
        for (int e = 0; e <= ExamDrafts::limit; ++e)
            ExamDrafts::forget(QString::number(e));
        // With the last exam forgotten the key itself must be gone, not left behind with an empty
        // value.
        QVERIFY(!CacheHelper::loadData(QStringLiteral("examDrafts")).isValid());
    }

    void aDamagedStoreKeepsNothing()
    {
        // Waits for the save to finish, so the broken text is in place before choices() reads it.
        QVERIFY(
            QCoro::waitFor(CacheHelper::saveData(QStringLiteral("examDrafts"), QStringLiteral("{not json"))));
        QVERIFY(ExamDrafts::choices(QStringLiteral("9")).empty());
        // Keeping a choice must work on top of unreadable content by replacing it, or no choice
        // could be stored again.
        ExamDrafts::keep(QStringLiteral("9"), { { 1, 11 } });
        QCOMPARE(ExamDrafts::choices(QStringLiteral("9")), (std::vector<ExamDrafts::Choice> { { 1, 11 } }));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestExamChoices)
#include "tst_exam_choices.moc"
