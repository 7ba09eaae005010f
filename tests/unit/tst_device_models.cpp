// The device list's records: reading each key as it is, writing all of them back, the shown
// registration day, and refusing values of another JSON type.
#include "domain/models/devices/device_data.h"
#include "domain/models/devices/device_model.h"

#include <QTest>

namespace {

// ordered_json keeps the keys as written, which lets the tests compare whole records as text.
// Malformed input throws the library's own parse error, so the rows for wrong types must still be
// valid JSON.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// Writes the compact form, so expected strings must have no spaces between tokens.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

// Mixes filled and null fields and both values of is_current, and adds a "links" object that the
// list record does not hold.
const char* const kListBody
    = R"({"data":[{"id":"a","ip":"1.1.1.1","device_type":"mobile","os":"Android 14","created_at":"2024-03-05","updated_at":null,"is_current":false},)"
      R"({"id":"b","ip":null,"device_type":"desktop","os":"Windows","created_at":null,"updated_at":null,"is_current":true}],)"
      R"("links":{"first":"x"},)"
      R"("meta":{"current_page":1,"from":1,"last_page":1,"path":"http://h/api/v1/devices","per_page":10,"to":2,"total":2}})";

// The same as kListBody without "links". Key order matters here, because the comparison is made on
// text.
const char* const kListWritten
    = R"({"data":[{"id":"a","ip":"1.1.1.1","device_type":"mobile","os":"Android 14","created_at":"2024-03-05","updated_at":null,"is_current":false},)"
      R"({"id":"b","ip":null,"device_type":"desktop","os":"Windows","created_at":null,"updated_at":null,"is_current":true}],)"
      R"("meta":{"current_page":1,"from":1,"last_page":1,"path":"http://h/api/v1/devices","per_page":10,"to":2,"total":2}})";

} // namespace

class TestDeviceModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryKeyAndWritesItBack()
    {
        const QString input = QStringLiteral(
            R"({"id":"9f1c","ip":"10.0.0.7","device_type":"Desktop","os":"Windows 11","created_at":"2024-11-09T08:00:00.000000Z","updated_at":"2024-12-01T10:00:00.000000Z","is_current":true})");
        const DeviceData d = DeviceData::fromJson(parse(input));
        QCOMPARE(d.id, std::optional<QString>("9f1c"));
        QCOMPARE(d.ip, std::optional<QString>("10.0.0.7"));
        QCOMPARE(d.deviceType, std::optional<QString>("Desktop"));
        QCOMPARE(d.os, std::optional<QString>("Windows 11"));
        QCOMPARE(d.createdAt, std::optional<QString>("2024-11-09T08:00:00.000000Z"));
        QCOMPARE(d.updatedAt, std::optional<QString>("2024-12-01T10:00:00.000000Z"));
        QCOMPARE(d.isCurrent, std::optional<bool>(true));
        // Comparing text also proves the key names and their order, and that values are not
        // normalised: "Desktop" keeps its capital and the times keep their microseconds.
        QCOMPARE(dump(d.toJson()), input);
        // Reading the written form again must give an equal record, so nothing is lost on the
        // second pass either.
        QCOMPARE(DeviceData::fromJson(d.toJson()), d);
    }

    // Three inputs with nothing usable in them must give the same record: keys missing, keys null,
    // and only keys the record does not know.
    void absentAndNullKeysStayAbsent_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty object") << "{}";
        QTest::newRow("all null")
            << R"({"id":null,"ip":null,"device_type":null,"os":null,"created_at":null,"updated_at":null,"is_current":null})";
        QTest::newRow("unknown keys only") << R"({"name":"x","vendor_id":"v"})";
    }

    void absentAndNullKeysStayAbsent()
    {
        QFETCH(QString, input);
        const DeviceData d = DeviceData::fromJson(parse(input));
        QCOMPARE(d, DeviceData {});
        // Comparing the optional itself with true is fine when it is absent, and then counts as
        // not current.
        QVERIFY(d.isCurrent != true);
        // Written back, every key is there, as null.
        QCOMPARE(
            dump(d.toJson()),
            QStringLiteral(
                R"({"id":null,"ip":null,"device_type":null,"os":null,"created_at":null,"updated_at":null,"is_current":null})"));
        QCOMPARE(d.formattedCreatedAt(), QString());
    }

    // The shown form is day/month/year without leading zeros, so 2024-03-05 becomes 5/3/2024. Text
    // that is no valid date is shown unchanged.
    void formattedCreatedAt_data()
    {
        QTest::addColumn<std::optional<QString>>("createdAt");
        QTest::addColumn<QString>("shown");
        using T = std::optional<QString>;
        QTest::newRow("microseconds, UTC") << T("2024-11-09T08:00:00.000000Z") << "9/11/2024";
        QTest::newRow("date only") << T("2024-03-05") << "5/3/2024";
        QTest::newRow("no zone keeps the written day") << T("2024-12-31T23:59:59") << "31/12/2024";
        // At this moment it is already 2 January in zones east of UTC, so a conversion to local
        // time would show the wrong day there.
        QTest::newRow("late in the UTC day") << T("2024-01-01T23:30:00Z") << "1/1/2024";
        // 01:00 at +03:00 is 22:00 UTC on the day before, hence the 8th and not the 9th.
        QTest::newRow("offset counts in UTC") << T("2024-11-09T01:00:00+03:00") << "8/11/2024";
        QTest::newRow("two-digit day and month") << T("2023-10-21T12:00:00Z") << "21/10/2023";
        QTest::newRow("word") << T("yesterday") << "yesterday";
        QTest::newRow("impossible month") << T("2024-13-01") << "2024-13-01";
        // 2024 is a leap year, yet February still ends on the 29th, so the text comes back instead
        // of rolling over into March.
        QTest::newRow("impossible day") << T("2024-02-30") << "2024-02-30";
        QTest::newRow("empty text") << T("") << "";
        QTest::newRow("absent") << T() << "";
    }

    void formattedCreatedAt()
    {
        QFETCH(std::optional<QString>, createdAt);
        QFETCH(QString, shown);
        DeviceData d;
        d.createdAt = createdAt;
        QCOMPARE(d.formattedCreatedAt(), shown);
    }

    // Each row but the last gives one key a value of another JSON type. Nothing is converted:
    // neither the number 1 nor the text "true" passes as a boolean.
    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("number id") << R"({"id":7})";
        QTest::newRow("number ip") << R"({"ip":127})";
        QTest::newRow("object type") << R"({"device_type":{}})";
        QTest::newRow("array os") << R"({"os":["linux"]})";
        QTest::newRow("number created_at") << R"({"created_at":20241109})";
        QTest::newRow("bool updated_at") << R"({"updated_at":false})";
        QTest::newRow("text is_current") << R"({"is_current":"true"})";
        QTest::newRow("number is_current") << R"({"is_current":1})";
        QTest::newRow("not an object") << R"(["id"])";
    }

    void wrongTypesFail()
    {
        QFETCH(QString, input);
        // Only JsonTypeError or a type derived from it passes. parse() runs inside the macro too,
        // so a row with broken JSON would throw something else and fail.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, DeviceData::fromJson(parse(input)));
    }

    void listReadsDevicesInOrderWithMeta()
    {
        const QString input = QString::fromUtf8(kListBody);
        const DeviceModel m = DeviceModel::fromJson(parse(input));
        // QVERIFY returns on failure, so the dereferences below are reached only when the list is
        // there; the size check guards at(0) and at(1) in the same way.
        QVERIFY(m.data.has_value());
        QCOMPARE(m.data->size(), size_t(2));
        QCOMPARE(m.data->at(0).id, std::optional<QString>("a"));
        QCOMPARE(m.data->at(0).isCurrent, std::optional<bool>(false));
        QCOMPARE(m.data->at(1).id, std::optional<QString>("b"));
        QCOMPARE(m.data->at(1).isCurrent, std::optional<bool>(true));
        QVERIFY(m.meta.has_value());
        QCOMPARE(m.meta->total, std::optional<std::int64_t>(2));
        QCOMPARE(m.meta->path, std::optional<QString>("http://h/api/v1/devices"));
        // "links" is not part of the record, so it does not come back.
        const ordered_json back = m.toJson();
        QCOMPARE(dump(back), QString::fromUtf8(kListWritten));
    }

    // The list leaves out a part it does not have, unlike a single device, which writes all its
    // keys as null. An empty list still counts as present and is written as [].
    void listWritesOnlyWhatItHas_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("hasMeta");
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing") << "{}" << false << false << "{}";
        QTest::newRow("nulls") << R"({"data":null,"meta":null})" << false << false << "{}";
        QTest::newRow("empty list") << R"({"data":[]})" << true << false << R"({"data":[]})";
        // Once present, meta writes all of its keys, null where absent, and a total of 0 stays a
        // value. The unknown "status" is dropped.
        QTest::newRow("meta only")
            << R"({"status":true,"meta":{"total":0}})" << false << true
            << R"({"meta":{"current_page":null,"from":null,"last_page":null,"path":null,"per_page":null,"to":null,"total":0}})";
    }

    void listWritesOnlyWhatItHas()
    {
        QFETCH(QString, input);
        QFETCH(bool, hasData);
        QFETCH(bool, hasMeta);
        QFETCH(QString, written);
        const DeviceModel m = DeviceModel::fromJson(parse(input));
        QCOMPARE(m.data.has_value(), hasData);
        QCOMPARE(m.meta.has_value(), hasMeta);
        QCOMPARE(dump(m.toJson()), written);
    }

    void listWithWrongTypesFails_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("data is an object") << R"({"data":{"id":"a"}})";
        QTest::newRow("data is text") << R"({"data":"none"})";
        QTest::newRow("element is a number") << R"({"data":[1]})";
        // One bad element fails the whole list even after a good one, so a caller never gets a
        // shortened list.
        QTest::newRow("element with number id") << R"({"data":[{"id":"a"},{"id":2}]})";
        QTest::newRow("meta is a list") << R"({"data":[],"meta":[]})";
        QTest::newRow("meta total is text") << R"({"meta":{"total":"2"}})";
        QTest::newRow("body is a list") << R"([])";
    }

    void listWithWrongTypesFails()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, DeviceModel::fromJson(parse(input)));
    }
};

QTEST_MAIN(TestDeviceModels)
#include "tst_device_models.moc"
