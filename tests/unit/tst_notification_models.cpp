// The notification records: reading each key as it is, writing them back with the keys each record
// always writes, keeping "read_at" untouched, and refusing values of another JSON type.
#include "domain/models/notification/data_notfiy.h"
#include "domain/models/notification/notification_data.h"
#include "domain/models/notification/notification_model.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QTest>

namespace {

// The input has to be valid JSON, otherwise the parser throws before a record sees it.
// toStdString() gives UTF-8, which keeps the Arabic texts intact.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// Writes compact text in the order of insertion, so the comparisons below also fail when a key
// moves.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

// A page with one notification of each sort: "read_at" null, "read_at" set, and one with neither
// "read_at" nor "data". The second has "yesterday" as its date, which a reader that parsed dates
// would stumble over. The adjacent literals join into one text without line breaks.
const char* const kPageBody
    = R"({"data":[{"id":"n1","read_at":null,"created_at":"2025-06-10T08:30:00.000000Z","data":{"body":"b1","title":"t1","is_accepted":true}},)"
      R"({"id":"n2","read_at":"2025-06-02T08:00:00.000000Z","created_at":"yesterday","data":{"body":null,"title":"t2","is_accepted":false}},)"
      R"({"id":"n3","created_at":null}],)"
      R"("links":{"first":"x"},)"
      R"("meta":{"current_page":2,"from":11,"last_page":2,"path":"http://h/api/v1/notification","per_page":10,"to":13,"total":13}})";

// "links" is not part of the record; the third notification gains "read_at": null and keeps no "data".
const char* const kPageWritten
    = R"({"data":[{"id":"n1","read_at":null,"created_at":"2025-06-10T08:30:00.000000Z","data":{"body":"b1","title":"t1","is_accepted":true}},)"
      R"({"id":"n2","read_at":"2025-06-02T08:00:00.000000Z","created_at":"yesterday","data":{"body":null,"title":"t2","is_accepted":false}},)"
      R"({"id":"n3","read_at":null,"created_at":null}],)"
      R"("meta":{"current_page":2,"from":11,"last_page":2,"path":"http://h/api/v1/notification","per_page":10,"to":13,"total":13}})";

} // namespace

// The tests climb from the inside out: the content alone, then a notification holding it, then the
// page with its meta. A failure in the first usually explains those in the others.
class TestNotificationModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The columns give the title before the body, while the JSON is written with the body first;
    // keep to that when adding a row, since both have the same type and a swap would still
    // compile.
    void contentReadsAndWritesBack_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("body");
        QTest::addColumn<std::optional<bool>>("isAccepted");
        QTest::addColumn<QString>("written");
        using T = std::optional<QString>;
        using B = std::optional<bool>;
        QTest::newRow("all keys") << R"({"body":"نص","title":"عنوان","is_accepted":true})" << T("عنوان")
                                  << T("نص") << B(true)
                                  << R"({"body":"نص","title":"عنوان","is_accepted":true})";
        // A flag of false has to stay apart from a missing one: it is written as false, while the
        // missing body becomes null.
        QTest::newRow("refused") << R"({"is_accepted":false,"title":"t"})" << T("t") << T() << B(false)
                                 << R"({"body":null,"title":"t","is_accepted":false})";
        QTest::newRow("empty object")
            << "{}" << T() << T() << B() << R"({"body":null,"title":null,"is_accepted":null})";
        // Null leaves the fields as empty as an absent key does, and the unknown "kind" is dropped
        // from what is written.
        QTest::newRow("nulls and unknown keys")
            << R"({"body":null,"title":null,"is_accepted":null,"kind":"x"})" << T() << T() << B()
            << R"({"body":null,"title":null,"is_accepted":null})";
        // An empty text is a value: it stays present and is written as "", not as null.
        QTest::newRow("empty texts") << R"({"body":"","title":""})" << T("") << T("") << B()
                                     << R"({"body":"","title":"","is_accepted":null})";
    }

    void contentReadsAndWritesBack()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, body);
        QFETCH(std::optional<bool>, isAccepted);
        QFETCH(QString, written);
        const NotificationData d = NotificationData::fromJson(parse(input));
        QCOMPARE(d.title, title);
        QCOMPARE(d.body, body);
        QCOMPARE(d.isAccepted, isAccepted);
        QCOMPARE(dump(d.toJson()), written);
        // Reading the written form again must give an equal record, so nothing the record holds is
        // lost on the way.
        QCOMPARE(NotificationData::fromJson(d.toJson()), d);
    }

    void notificationReadsAndWritesBack_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("full")
            << R"({"id":"9a","read_at":"2025-06-02T08:00:00.000000Z","created_at":"2025-06-10T08:30:00.000000Z","data":{"body":"b","title":"t","is_accepted":false}})"
            << R"({"id":"9a","read_at":"2025-06-02T08:00:00.000000Z","created_at":"2025-06-10T08:30:00.000000Z","data":{"body":"b","title":"t","is_accepted":false}})";
        // The first three keys are written even when they have no value; "data" is not, and its
        // absence stays an absence.
        QTest::newRow("empty object") << "{}"
                                      << R"({"id":null,"read_at":null,"created_at":null})";
        QTest::newRow("null data is left out") << R"({"id":"1","read_at":null,"created_at":null,"data":null})"
                                               << R"({"id":"1","read_at":null,"created_at":null})";
        // An empty object still counts as content: "data" is then written with its three keys, all
        // null. Compare the row above, where null counts as none.
        QTest::newRow("empty data is written whole")
            << R"({"id":"1","data":{}})"
            << R"({"id":"1","read_at":null,"created_at":null,"data":{"body":null,"title":null,"is_accepted":null}})";
        // "read_at" is kept whatever its type.
        QTest::newRow("read_at number") << R"({"read_at":1718000000})"
                                        << R"({"id":null,"read_at":1718000000,"created_at":null})";
        // The value is carried over as a whole, with its nested list and mixed types, so nothing
        // in it is interpreted.
        QTest::newRow("read_at object") << R"({"read_at":{"at":[1,true]}})"
                                        << R"({"id":null,"read_at":{"at":[1,true]},"created_at":null})";
        // False must not be taken for "no value" and turned into null.
        QTest::newRow("read_at false") << R"({"read_at":false})"
                                       << R"({"id":null,"read_at":false,"created_at":null})";
    }

    void notificationReadsAndWritesBack()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const DataNotfiy n = DataNotfiy::fromJson(parse(input));
        QCOMPARE(dump(n.toJson()), written);
        // In the row for "{}" the first pass adds null keys to the output; reading those must give
        // the same record as reading none.
        QCOMPARE(DataNotfiy::fromJson(n.toJson()), n);
    }

    void notificationFields()
    {
        const DataNotfiy n = DataNotfiy::fromJson(parse(QStringLiteral(
            R"({"id":"9a","read_at":"2025-06-02","created_at":"2025-06-10T08:30:00.000000Z","data":{"body":"b","title":"t"}})")));
        QCOMPARE(n.id, std::optional<QString>("9a"));
        // readAt holds a JSON value and not an optional text, so the expected side has to be built
        // as JSON too.
        QCOMPARE(n.readAt, ordered_json("2025-06-02"));
        // The date is kept as the server wrote it, not parsed.
        QCOMPARE(n.createdAt, std::optional<QString>("2025-06-10T08:30:00.000000Z"));
        QVERIFY(n.data.has_value());
        QCOMPARE(n.data->title, std::optional<QString>("t"));
        QCOMPARE(n.data->body, std::optional<QString>("b"));
        // The content has no "is_accepted", which leaves the flag empty instead of defaulting to
        // false; a caller can tell "refused" from "not said".
        QCOMPARE(n.data->isAccepted, std::nullopt);

        const DataNotfiy bare = DataNotfiy::fromJson(parse(QStringLiteral(R"({"data":null})")));
        QCOMPARE(bare.id, std::nullopt);
        // Having no optional around it, readAt shows a missing key as a JSON null, the same as a
        // key that was sent as null.
        QVERIFY(bare.readAt.is_null());
        QCOMPARE(bare.createdAt, std::nullopt);
        QVERIFY(!bare.data.has_value());
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("number id") << R"({"id":7})";
        // The date must be text although it is not parsed. A number is accepted for "read_at"
        // only.
        QTest::newRow("number created_at") << R"({"created_at":20250610})";
        QTest::newRow("data is text") << R"({"data":"hello"})";
        // An empty list is not the same as an empty object, which would be accepted as content
        // without values.
        QTest::newRow("data is a list") << R"({"data":[]})";
        QTest::newRow("number title") << R"({"data":{"title":1}})";
        QTest::newRow("object body") << R"({"data":{"body":{}}})";
        QTest::newRow("text is_accepted") << R"({"data":{"is_accepted":"false"}})";
        // The number 0 is not read as false.
        QTest::newRow("number is_accepted") << R"({"data":{"is_accepted":0}})";
        // The outermost value is checked as well: a list that merely contains the word "id" is no
        // notification.
        QTest::newRow("not an object") << R"(["id"])";
    }

    void wrongTypesFail()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, DataNotfiy::fromJson(parse(input)));
    }

    void pageReadsInOrderWithMeta()
    {
        const NotificationModel m = NotificationModel::fromJson(parse(QString::fromUtf8(kPageBody)));
        // The elements are reached through the optional below, so its presence is checked first; a
        // failed QVERIFY ends the test here.
        QVERIFY(m.data.has_value());
        QCOMPARE(m.data->size(), size_t(3));
        QCOMPARE(m.data->at(0).id, std::optional<QString>("n1"));
        QCOMPARE(m.data->at(1).id, std::optional<QString>("n2"));
        // The second notification was refused and has a null body, so a false flag and an empty
        // text are seen side by side in one record.
        QCOMPARE(m.data->at(1).data->isAccepted, std::optional<bool>(false));
        QCOMPARE(m.data->at(1).data->body, std::nullopt);
        QCOMPARE(m.data->at(2).id, std::optional<QString>("n3"));
        QVERIFY(!m.data->at(2).data.has_value());
        QVERIFY(m.meta.has_value());
        QCOMPARE(m.meta->total, std::optional<std::int64_t>(13));
        QCOMPARE(m.meta->currentPage, std::optional<std::int64_t>(2));
        // After the spot checks the whole page is compared as text, which also covers the
        // remaining meta values and the order of the keys.
        QCOMPARE(dump(m.toJson()), QString::fromUtf8(kPageWritten));
    }

    // The flags hasData and hasMeta say what must be present after reading, apart from the text
    // written, so a row tells whether reading or writing went wrong.
    void pageWritesOnlyWhatItHas_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("hasMeta");
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing") << "{}" << false << false << "{}";
        QTest::newRow("nulls") << R"({"data":null,"meta":null})" << false << false << "{}";
        // An empty list counts as data, so the key is written, unlike the null one in the row
        // above.
        QTest::newRow("empty list") << R"({"data":[]})" << true << false << R"({"data":[]})";
        // Once there is a meta, its seven keys are all written, with null for those not received;
        // the total of 0 stays 0. The "status" is not part of the page and is dropped.
        QTest::newRow("meta only")
            << R"({"status":true,"meta":{"total":0}})" << false << true
            << R"({"meta":{"current_page":null,"from":null,"last_page":null,"path":null,"per_page":null,"to":null,"total":0}})";
    }

    void pageWritesOnlyWhatItHas()
    {
        QFETCH(QString, input);
        QFETCH(bool, hasData);
        QFETCH(bool, hasMeta);
        QFETCH(QString, written);
        const NotificationModel m = NotificationModel::fromJson(parse(input));
        QCOMPARE(m.data.has_value(), hasData);
        QCOMPARE(m.meta.has_value(), hasMeta);
        QCOMPARE(dump(m.toJson()), written);
    }

    void pageWithWrongTypesFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("data is an object") << R"({"data":{"id":"a"}})";
        QTest::newRow("data is text") << R"({"data":"none"})";
        QTest::newRow("element is a number") << R"({"data":[1]})";
        // The first element is sound, the second is not: the page fails as a whole instead of
        // returning a shorter list.
        QTest::newRow("element with number id") << R"({"data":[{"id":"a"},{"id":2}]})";
        // The wrong value lies in the content of an element, so the error has to pass up through
        // the notification and the page unchanged.
        QTest::newRow("element with bad content") << R"({"data":[{"data":{"title":false}}]})";
        // Valid data does not make up for a broken meta, even though the page could be shown
        // without it.
        QTest::newRow("meta is a list") << R"({"data":[],"meta":[]})";
        QTest::newRow("body is a list") << R"([])";
    }

    void pageWithWrongTypesFails()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, NotificationModel::fromJson(parse(input)));
    }
};

// Unlike QTEST_GUILESS_MAIN, this picks the application class by the Qt modules in the build; with
// Qt GUI among them, the test needs a platform plugin to start.
QTEST_MAIN(TestNotificationModels)
#include "tst_notification_models.moc"
