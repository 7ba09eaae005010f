// The exam and result-sheet records: each value read with the check of its JSON type, the keys
// written back (a choice as the two keys a submission sends), and the form body of a submission.
#include "data/sources/api/form_encoding.h"
#include "domain/models/exam/exam_model.h"
#include "domain/models/exam/sheet_model.h"
#include "domain/repo/exam/exam_repo.h"

#include <QTest>

namespace {

// The text goes through a UTF-8 std::string, so the Arabic samples reach the records unchanged.
// Malformed JSON throws here, before a record sees it, so a row meant to test a type check needs
// well-formed JSON.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// Compact text with the keys in insertion order, since ordered_json does not sort them. Comparing
// two dumps therefore checks key order as well as values.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

// Builds choices through Answers::fromJson, so a row may carry fields such as is_correct that must
// not turn up in the submission. List order is kept, and "[]" gives an empty vector.
std::vector<Answers> answersFrom(const QString& list)
{
    std::vector<Answers> out;
    // The range-for keeps the temporary returned by parse alive until the loop ends, so the
    // references to its elements stay valid.
    for (const ordered_json& a : parse(list))
        out.push_back(Answers::fromJson(a));
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot such as scoreText runs once per row of
// scoreText_data, paired by name, so both must be renamed together.
class TestExamModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void examReadsEveryField()
    {
        // The exam id is JSON text while question and answer ids are integers, and the sample must
        // keep that difference to be readable. The second answer and the second question leave
        // keys out on purpose, for the checks on missing values below.
        const ExamModel m = ExamModel::fromJson(parse(
            R"({"data":{"id":"3","title":"الوحدة","description":"اختر","type":"result","total_questions":10,)"
            R"("answered_questions":7,"questions":[{"id":5,"question":"س١","answers":[)"
            R"({"id":12,"answer":"أ","question_id":5,"is_selected":true,"is_correct":false},)"
            R"({"id":13,"answer":"ب","question_id":5}]},{"id":6,"question":"س٢"}]}})"));
        // QVERIFY returns from the test on failure, so the dereference on the next line is not
        // reached with empty data.
        QVERIFY(m.data);
        const ExamDataModel& d = *m.data;
        QCOMPARE(d.id, std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(d.title, std::optional<QString>(QStringLiteral("الوحدة")));
        QCOMPARE(d.description, std::optional<QString>(QStringLiteral("اختر")));
        QVERIFY(d.isResult());
        QCOMPARE(d.totalQuestions, std::optional<std::int64_t>(10));
        QCOMPARE(d.answeredQuestions, std::optional<std::int64_t>(7));
        QCOMPARE(int(d.questions->size()), 2);
        const Questions& q = d.questions->at(0);
        QCOMPARE(q.id, std::optional<std::int64_t>(5));
        QCOMPARE(q.question, std::optional<QString>(QStringLiteral("س١")));
        QCOMPARE(int(q.answers->size()), 2);
        const Answers& a = q.answers->at(0);
        QCOMPARE(a.id, std::optional<std::int64_t>(12));
        QCOMPARE(a.answer, std::optional<QString>(QStringLiteral("أ")));
        QCOMPARE(a.questionId, std::optional<std::int64_t>(5));
        QCOMPARE(a.isSelected, std::optional<bool>(true));
        QCOMPARE(a.isCorrect, std::optional<bool>(false));
        // A missing flag stays an empty optional and does not become false, so "not stated" can be
        // told apart from "not selected".
        QCOMPARE(q.answers->at(1).isSelected, std::optional<bool>());
        QCOMPARE(q.answers->at(1).id, std::optional<std::int64_t>(13));
        // A question without answers keeps them null, not empty.
        QCOMPARE(d.questions->at(1).answers, std::optional<std::vector<Answers>>());
    }

    // Absent keys and explicit nulls must both read as a default-constructed record. The
    // comparison relies on the records' own equality.
    void absentAndNullAreEmpty()
    {
        QCOMPARE(ExamModel::fromJson(parse("{}")), ExamModel {});
        QCOMPARE(ExamModel::fromJson(parse(R"({"data":null})")), ExamModel {});
        QCOMPARE(ExamDataModel::fromJson(
                     parse(R"({"id":null,"title":null,"description":null,"type":null,"total_questions":null,)"
                           R"("answered_questions":null,"questions":null})")),
                 ExamDataModel {});
        QCOMPARE(Questions::fromJson(parse(R"({"id":null,"question":null,"answers":null})")), Questions {});
        QCOMPARE(Answers::fromJson(parse(
                     R"({"id":null,"answer":null,"question_id":null,"is_selected":null,"is_correct":null})")),
                 Answers {});
        QCOMPARE(SheetModel::fromJson(parse("{}")), SheetModel {});
        QCOMPARE(SheetData::fromJson(parse(R"({"exam_title":null,"correct_answers":null,"total":null})")),
                 SheetData {});
    }

    // A value of another JSON type fails the whole record; nothing is coerced.
    void wrongTypeFails_data()
    {
        // Names the record that reads the body: "exam" for ExamModel, "sheet" for SheetModel.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("body");
        QTest::newRow("exam id a number") << "exam"
                                          << R"({"data":{"id":3}})";
        QTest::newRow("type a flag") << "exam"
                                     << R"({"data":{"type":true}})";
        QTest::newRow("total a text") << "exam"
                                      << R"({"data":{"total_questions":"10"}})";
        // A count must be a JSON integer, so 7.5 is refused and not cut down to 7.
        QTest::newRow("answered a decimal") << "exam"
                                            << R"({"data":{"answered_questions":7.5}})";
        QTest::newRow("questions an object") << "exam"
                                             << R"({"data":{"questions":{}}})";
        QTest::newRow("data a list") << "exam"
                                     << R"({"data":[]})";
        // The opposite of the exam id above: here a number is required and the text "5" fails.
        QTest::newRow("question id a text") << "exam"
                                            << R"({"data":{"questions":[{"id":"5"}]}})";
        QTest::newRow("question a number") << "exam"
                                           << R"({"data":{"questions":[7]}})";
        // The bad value sits two lists deep, yet the error must come out of ExamModel::fromJson.
        // One faulty answer is neither skipped nor read as null.
        QTest::newRow("answer id a text") << "exam"
                                          << R"({"data":{"questions":[{"answers":[{"id":"1"}]}]}})";
        QTest::newRow("is_selected a number")
            << "exam"
            << R"({"data":{"questions":[{"answers":[{"is_selected":1}]}]}})";
        QTest::newRow("is_correct a text")
            << "exam"
            << R"({"data":{"questions":[{"answers":[{"is_correct":"true"}]}]}})";
        QTest::newRow("exam body a list") << "exam"
                                          << "[]";
        QTest::newRow("correct_answers a text") << "sheet"
                                                << R"({"data":{"correct_answers":"7"}})";
        // JSON keeps 10.0 as a decimal although its value is whole, so it fails where 10 would
        // pass.
        QTest::newRow("total a decimal") << "sheet"
                                         << R"({"data":{"total":10.0}})";
        QTest::newRow("sheet question is_correct a number") << "sheet"
                                                            << R"({"data":{"questions":[{"is_correct":0}]}})";
        QTest::newRow("sheet questions an object") << "sheet"
                                                   << R"({"data":{"questions":{}}})";
        // The body is a JSON string with its quotes, which parses well and then fails because the
        // record needs an object.
        QTest::newRow("sheet body a text") << "sheet"
                                           << R"("ok")";
    }

    void wrongTypeFails()
    {
        QFETCH(QString, record);
        QFETCH(QString, body);
        // The macro passes only when the expression throws JsonTypeError. Any tag other than
        // "exam" falls to the sheet branch, so a new record needs its own branch here.
        if (record == QLatin1String("exam"))
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamModel::fromJson(parse(body)));
        else
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, SheetModel::fromJson(parse(body)));
    }

    void writtenBack_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("written");
        // Not a round trip: id 12 is written under "answer" and question_id 3 under "question".
        // The answer's text and both flags are dropped, although "answer" held that text when
        // read.
        QTest::newRow("a choice as the two keys sent")
            << "answer"
            << R"({"is_correct":true,"question_id":3,"answer":"أ","id":12,"is_selected":true})"
            << R"({"answer":12,"question":3})";
        // Both keys are written even when neither id is known, so a choice has the same shape
        // whatever it holds.
        QTest::newRow("an empty choice, nulls kept") << "answer"
                                                     << "{}"
                                                     << R"({"answer":null,"question":null})";
        // The input keys are out of order to show that the output order comes from toJson. The
        // nested choice takes the two-key form too.
        QTest::newRow("question, answers when present")
            << "question"
            << R"({"answers":[{"id":1,"question_id":2}],"question":"س","id":2})"
            << R"({"id":2,"question":"س","answers":[{"answer":1,"question":2}]})";
        // A missing answers list leaves its key out, while a missing id or question is written as
        // null.
        QTest::newRow("question without answers") << "question"
                                                  << "{}"
                                                  << R"({"id":null,"question":null})";
        // An empty questions list is written as [], unlike a missing one, and the absent title
        // becomes null.
        QTest::newRow("exam data: never the type and counts")
            << "exam"
            << R"({"data":{"questions":[],"type":"result","answered_questions":1,"total_questions":2,)"
               R"("description":"d","id":"4"}})"
            << R"({"data":{"id":"4","title":null,"description":"d","questions":[]}})";
        QTest::newRow("exam without data") << "exam"
                                           << "{}"
                                           << "{}";
        // The empty second question is not dropped: it is written with both of its keys as null,
        // so the list keeps its length.
        QTest::newRow("sheet")
            << "sheet"
            << R"({"data":{"questions":[{"is_correct":true,"question":"Q1"},{}],"total":10,)"
               R"("correct_answers":7,"exam_title":"Unit 1"}})"
            << R"({"data":{"exam_title":"Unit 1","correct_answers":7,"total":10,)"
               R"("questions":[{"question":"Q1","is_correct":true},{"question":null,"is_correct":null}]}})";
        // Empty data is still data: the object is written with its three plain fields as null, and
        // only the questions key is left out.
        QTest::newRow("sheet data without questions")
            << "sheet"
            << R"({"data":{}})"
            << R"({"data":{"exam_title":null,"correct_answers":null,"total":null}})";
    }

    void writtenBack()
    {
        QFETCH(QString, record);
        QFETCH(QString, body);
        QFETCH(QString, written);
        const ordered_json j = parse(body);
        ordered_json out;
        if (record == QLatin1String("answer"))
            out = Answers::fromJson(j).toJson();
        else if (record == QLatin1String("question"))
            out = Questions::fromJson(j).toJson();
        else if (record == QLatin1String("exam"))
            out = ExamModel::fromJson(j).toJson();
        else
            out = SheetModel::fromJson(j).toJson();
        // An exact text match, so a moved key or an extra null fails the row.
        QCOMPARE(dump(out), written);
    }

    // The score the result dialog shows: correct answers of total, each 0 when absent.
    void scoreText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("score");
        // Number of questions in the sheet, or -1 when there is no list, which keeps a missing
        // list apart from an empty one.
        QTest::addColumn<int>("entries");
        QTest::newRow("seven of ten")
            << R"({"data":{"exam_title":"Unit 1","correct_answers":7,"total":10,"questions":[{"question":"Q1","is_correct":true}]}})"
            << "7/10" << 1;
        QTest::newRow("none right") << R"({"data":{"correct_answers":0,"total":3}})"
                                    << "0/3" << -1;
        QTest::newRow("no data") << R"({"status":true})"
                                 << "0/0" << -1;
        QTest::newRow("null counts") << R"({"data":{"correct_answers":null,"total":null}})"
                                     << "0/0" << -1;
        // Each count falls back to 0 by itself: the missing correct_answers gives 0 while the
        // total of 5 stays.
        QTest::newRow("total alone") << R"({"data":{"total":5}})"
                                     << "0/5" << -1;
    }

    void scoreText()
    {
        QFETCH(QString, body);
        QFETCH(QString, score);
        QFETCH(int, entries);
        const SheetModel sheet = SheetModel::fromJson(parse(body));
        QCOMPARE(sheet.scoreText(), score);
        // The conditional applies to the whole && test, so size() is read only when both data and
        // its questions exist.
        const int count = sheet.data && sheet.data->questions ? int(sheet.data->questions->size()) : -1;
        QCOMPARE(count, entries);
    }

    // The body of a submission: bracket notation in the order given, brackets percent-encoded, and
    // a null written as its name alone.
    void sheetBody_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QByteArray>("encoded");
        // Decoded, the first pair reads answers[0][answer]=12&answers[0][question]=3. The index is
        // the place in the list, not an id, and neither the answer's text nor is_correct is sent.
        QTest::newRow("two answers")
            << R"([{"id":12,"question_id":3,"answer":"أ","is_correct":true},{"id":17,"question_id":4}])"
            << QByteArray("answers%5B0%5D%5Banswer%5D=12&answers%5B0%5D%5Bquestion%5D=3"
                          "&answers%5B1%5D%5Banswer%5D=17&answers%5B1%5D%5Bquestion%5D=4");
        // Choice 17 comes first and takes index 0, so nothing sorts the choices by id or by
        // question.
        QTest::newRow("order as given")
            << R"([{"id":17,"question_id":4},{"id":12,"question_id":3}])"
            << QByteArray("answers%5B0%5D%5Banswer%5D=17&answers%5B0%5D%5Bquestion%5D=4"
                          "&answers%5B1%5D%5Banswer%5D=12&answers%5B1%5D%5Bquestion%5D=3");
        // The empty choice still takes index 1, and its two names have no "=". Dropping its nulls
        // would lose the entry from the body.
        QTest::newRow("an empty choice: names alone")
            << R"([{"id":12,"question_id":3},{}])"
            << QByteArray("answers%5B0%5D%5Banswer%5D=12&answers%5B0%5D%5Bquestion%5D=3"
                          "&answers%5B1%5D%5Banswer%5D&answers%5B1%5D%5Bquestion%5D");
        QTest::newRow("a choice without its question")
            << R"([{"id":9}])" << QByteArray("answers%5B0%5D%5Banswer%5D=9&answers%5B0%5D%5Bquestion%5D");
        // No choices give an empty body, without even a bare "answers" name.
        QTest::newRow("nothing chosen") << "[]" << QByteArray();
    }

    void sheetBody()
    {
        QFETCH(QString, answers);
        QFETCH(QByteArray, encoded);
        // Runs the whole chain: records to a JSON body, body to named fields, fields to bytes. A
        // change in any of the three steps can fail these rows.
        QCOMPARE(form::urlEncode(form::flatten(ExamRepo::sheetBody(answersFrom(answers)))), encoded);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExamModels)
#include "tst_exam_models.moc"
