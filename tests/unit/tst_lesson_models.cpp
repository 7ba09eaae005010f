// The lesson records: each value read with the check of its JSON type, the keys written back (never
// "is_enrolled"), the blocks in the order of the array, and the kind of a block from its type.
#include "domain/models/lesson/lesson_model.h"

#include <QTest>

// Lets a Kind travel in a QVariant, which is how Qt Test hands a column's value from the table to
// QFETCH. It has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(LessonContent::Kind)

namespace {

// The text goes to the parser as UTF-8, so Arabic titles pass unchanged. Malformed text throws
// here, before any model is reached, so the rows about wrong types have to be valid JSON.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// The output is compact and an ordered_json keeps its keys in the order they were inserted, so
// comparing dumped text checks the order of the keys as well as their values.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace

// Each test starts from JSON text and goes through fromJson(); those on writing go on through
// toJson() and compare the dumped text. Nothing is kept between tests.
class TestLessonModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blockReadsEveryField()
    {
        const LessonContent b = LessonContent::fromJson(parse(
            R"({"content":"uploads/a.mp4","thumbnail":"uploads/a.png","type":"video","is_enrolled":true,"sort":3})"));
        // The expected value is wrapped in an optional so that one comparison covers both presence
        // and content; an empty field fails without being dereferenced.
        QCOMPARE(b.content, std::optional<QString>(QStringLiteral("uploads/a.mp4")));
        QCOMPARE(b.thumbnail, std::optional<QString>(QStringLiteral("uploads/a.png")));
        QCOMPARE(b.type, std::optional<QString>(QStringLiteral("video")));
        QCOMPARE(b.isEnrolled, std::optional<bool>(true));
        QCOMPARE(b.sort, std::optional<std::int64_t>(3));
    }

    void absentAndNullAreEmpty_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("no keys") << "{}";
        QTest::newRow("nulls")
            << R"({"content":null,"thumbnail":null,"type":null,"is_enrolled":null,"sort":null})";
        // Keys the record does not know are skipped, not treated as an error, so a server may add
        // some without breaking the reading.
        QTest::newRow("unknown keys only") << R"({"id":4,"title":"درس"})";
    }

    void absentAndNullAreEmpty()
    {
        QFETCH(QString, body);
        // Comparing with a default block covers all the fields that its operator== looks at, so an
        // absent key, a null and an unknown key must leave the same state behind.
        QCOMPARE(LessonContent::fromJson(parse(body)), LessonContent {});
    }

    // A value of another JSON type fails the whole block; nothing is coerced.
    void wrongTypeFails_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("content a number") << R"({"content":5})";
        QTest::newRow("thumbnail an object") << R"({"thumbnail":{}})";
        QTest::newRow("type a number") << R"({"type":1})";
        QTest::newRow("is_enrolled a number") << R"({"is_enrolled":1})";
        // The text "true" is no more a flag than the number 1 in the row above.
        QTest::newRow("is_enrolled a text") << R"({"is_enrolled":"true"})";
        QTest::newRow("sort a text") << R"({"sort":"1"})";
        // A decimal is refused rather than cut to 1, even though it is a JSON number.
        QTest::newRow("sort a decimal") << R"({"sort":1.5})";
        // From here on the block itself is not an object. An empty array must fail too, and not
        // pass for a block without keys.
        QTest::newRow("block a number") << "7";
        QTest::newRow("block an array") << "[]";
        QTest::newRow("block a text") << R"("text")";
    }

    void wrongTypeFails()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LessonContent::fromJson(parse(body)));
    }

    void blockWritesFourKeysInOrder_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("written");
        // The keys arrive in another order than they leave: the order written is fixed by
        // toJson(), not taken from the input. An absent value is written as null, so the four keys
        // are there even for "{}".
        QTest::newRow("every key, enrolled")
            << R"({"sort":2,"is_enrolled":true,"type":"exam","thumbnail":null,"content":"9"})"
            << R"({"content":"9","thumbnail":null,"type":"exam","sort":2})";
        QTest::newRow("not enrolled") << R"({"type":"exam","is_enrolled":false})"
                                      << R"({"content":null,"thumbnail":null,"type":"exam","sort":null})";
        QTest::newRow("empty") << "{}"
                               << R"({"content":null,"thumbnail":null,"type":null,"sort":null})";
    }

    void blockWritesFourKeysInOrder()
    {
        QFETCH(QString, body);
        QFETCH(QString, written);
        const ordered_json out = LessonContent::fromJson(parse(body)).toJson();
        QCOMPARE(dump(out), written);
        QVERIFY(!out.contains("is_enrolled"));
        // Read back, it is the same block without its enrolment.
        LessonContent expected = LessonContent::fromJson(parse(body));
        // Enrolment is read but not written, so it cannot survive the round trip. Without this
        // reset the rows with true and false would compare a set flag with an empty one and fail.
        expected.isEnrolled.reset();
        QCOMPARE(LessonContent::fromJson(out), expected);
    }

    // The six kinds compared exactly, case included; anything else shows nothing.
    void kindOfType_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<LessonContent::Kind>("kind");
        using Kind = LessonContent::Kind;
        QTest::newRow("video") << R"({"type":"video"})" << Kind::video;
        QTest::newRow("audio") << R"({"type":"audio"})" << Kind::audio;
        QTest::newRow("file") << R"({"type":"file"})" << Kind::file;
        QTest::newRow("text") << R"({"type":"text"})" << Kind::text;
        QTest::newRow("image") << R"({"type":"image"})" << Kind::image;
        QTest::newRow("exam") << R"({"type":"exam"})" << Kind::exam;
        QTest::newRow("capital V") << R"({"type":"Video"})" << Kind::unknown;
        QTest::newRow("all capitals") << R"({"type":"IMAGE"})" << Kind::unknown;
        // The type is not trimmed: one blank after "text" makes it unknown.
        QTest::newRow("blank after") << R"({"type":"text "})" << Kind::unknown;
        QTest::newRow("other kind") << R"({"type":"quiz"})" << Kind::unknown;
        QTest::newRow("empty text") << R"({"type":""})" << Kind::unknown;
        // A missing type is no error: a null or absent one gives unknown, while a type that is not
        // text already fails in fromJson().
        QTest::newRow("null") << R"({"type":null})" << Kind::unknown;
        QTest::newRow("absent") << "{}" << Kind::unknown;
    }

    void kindOfType()
    {
        QFETCH(QString, body);
        QFETCH(LessonContent::Kind, kind);
        QCOMPARE(LessonContent::fromJson(parse(body)).kind(), kind);
    }

    // The blocks keep the order of the array, whatever their "sort" says.
    void lessonKeepsArrayOrder()
    {
        // The "sort" values run 2, 1, none, so sorting by them would put the image before the text
        // and be noticed below.
        const LessonModel m = LessonModel::fromJson(parse(
            R"({"status":true,"data":[{"type":"text","sort":2},{"type":"image","sort":1},{"type":"audio"}]})"));
        // This has to come before the calls through m.data: a failed QVERIFY leaves the test, so
        // an empty optional is not dereferenced.
        QVERIFY(m.data.has_value());
        QCOMPARE(int(m.data->size()), 3);
        QCOMPARE(m.data->at(0).type, std::optional<QString>(QStringLiteral("text")));
        QCOMPARE(m.data->at(1).type, std::optional<QString>(QStringLiteral("image")));
        QCOMPARE(m.data->at(2).type, std::optional<QString>(QStringLiteral("audio")));
        // The "status" of the input is not part of the record and is gone from the output, while
        // the missing sort of the third block comes back as null.
        QCOMPARE(dump(m.toJson()),
                 QStringLiteral(R"({"data":[{"content":null,"thumbnail":null,"type":"text","sort":2},)"
                                R"({"content":null,"thumbnail":null,"type":"image","sort":1},)"
                                R"({"content":null,"thumbnail":null,"type":"audio","sort":null}]})"));
    }

    void lessonData_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("blocks"); // -1: no data
        QTest::addColumn<QString>("written");
        // An empty array is data with no blocks and is written back as such; absent or null data
        // is no data, and its key is left out.
        QTest::newRow("empty array") << R"({"data":[]})" << 0 << R"({"data":[]})";
        QTest::newRow("no data") << R"({"status":true})" << -1 << "{}";
        QTest::newRow("null data") << R"({"data":null})" << -1 << "{}";
    }

    void lessonData()
    {
        QFETCH(QString, body);
        QFETCH(int, blocks);
        QFETCH(QString, written);
        const LessonModel m = LessonModel::fromJson(parse(body));
        // The count doubles as a flag: 0 and above means data must be present, -1 that it must not
        // be. With -1 the size check below is skipped.
        QCOMPARE(m.data.has_value(), blocks >= 0);
        if (m.data)
            QCOMPARE(int(m.data->size()), blocks);
        QCOMPARE(dump(m.toJson()), written);
    }

    void lessonOfAnotherShapeFails_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("data an object") << R"({"data":{"type":"text"}})";
        QTest::newRow("data a text") << R"({"data":"none"})";
        // One bad block fails the whole lesson; the good block before it is not handed back alone.
        QTest::newRow("a block a number") << R"({"data":[{"type":"text"},3]})";
        // Null is accepted in place of the whole list, where it means no data, but not in place of
        // a block inside it.
        QTest::newRow("a block null") << R"({"data":[null]})";
        QTest::newRow("a block's type wrong") << R"({"data":[{"type":"text"},{"type":false}]})";
        QTest::newRow("body an array") << R"([{"type":"text"}])";
    }

    void lessonOfAnotherShapeFails()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, LessonModel::fromJson(parse(body)));
    }
};

QTEST_GUILESS_MAIN(TestLessonModels)
#include "tst_lesson_models.moc"
