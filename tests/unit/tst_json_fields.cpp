// The field tables records are made from: what a table reads from a JSON object, what it writes
// back, in which order, and which values fail the conversion.
#include "domain/models/json_fields.h"
#include "domain/models/paging/links.h"

#include <QTest>

namespace {

// A record with one field of every kind a table knows.
struct Sample
{
    // Filled by two keys, "name" and "title"; the table's order decides between them.
    std::optional<QString> name;
    std::optional<std::int64_t> count;
    // Keeps whether the JSON number was an integer or a decimal, so 150 and 150.0 are each written
    // back as they came.
    std::optional<Number> price;
    std::optional<bool> free;
    std::optional<Links> link;
    std::optional<std::vector<Links>> pages;
    // Not optional: an absent or null key leaves this default in place, and the default is written
    // back.
    QString kind = QStringLiteral("image");
    // Holds the JSON value unconverted, whatever its type; null when the key is absent.
    ordered_json raw;
    bool on = false;
    std::optional<QString> secret;

    static Sample fromJson(const ordered_json& o);
    ordered_json toJson() const;
};

// Only the number 1 switches it on.
bool onValue(const ordered_json& o, const char* key)
{
    // A missing key, the text "1" and the value true all give false. The type is tested before
    // get(), which would throw on a text, so this reader does not fail on odd values.
    const auto it = o.find(key);
    return it != o.end() && it->is_number_integer() && it->get<std::int64_t>() == 1;
}

using json::Write;

// The order of entries is both the order of reading and the order of writing. By default an empty
// field is written as null; whenPresent leaves its key out, and never reads the key without
// writing it. checked() has no field behind it: it only refuses a value of the wrong type.
constexpr auto kFields = json::fields<Sample>(
    json::field("name", &Sample::name), json::field("count", &Sample::count),
    json::field("price", &Sample::price), json::field("free", &Sample::free),
    json::field("link", &Sample::link, Write::whenPresent),
    json::field("pages", &Sample::pages, Write::whenPresent), json::field("kind", &Sample::kind),
    json::field("raw", &Sample::raw), json::field("on", &Sample::on, &onValue),
    json::checked<bool>("checked_only"), json::field("secret", &Sample::secret, Write::never),
    // A second key into the same field: read after the first, so it decides.
    json::field("title", &Sample::name, Write::never));

Sample Sample::fromJson(const ordered_json& o)
{
    return kFields.read(o);
}

ordered_json Sample::toJson() const
{
    return kFields.write(*this);
}

} // namespace

class TstJsonFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readThenWrite_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // What an empty record writes: "link" and "pages" are left out, and "secret",
        // "checked_only" and "title" do not appear.
        const QString empty = QStringLiteral(
            R"({"name":null,"count":null,"price":null,"free":null,"kind":"image","raw":null,"on":false})");
        QTest::newRow("empty object") << "{}" << empty;
        // Null counts as absent for every key, so "kind" keeps its default and the type check on
        // "checked_only" passes.
        QTest::newRow("every value null")
            << R"({"name":null,"count":null,"price":null,"free":null,"link":null,"pages":null,"kind":null,)"
               R"("raw":null,"on":null,"checked_only":null,"secret":null,"title":null})"
            << empty;
        // The keys come in shuffled and go out in table order. "title" ends up under "name", and
        // the nested links gain their missing keys as null.
        QTest::newRow("every value, written in table order")
            << R"({"on":1,"secret":"s","raw":{"a":[1]},"kind":"video","pages":[{"url":"u"}],"link":{"label":"2"},)"
               R"("free":false,"price":150.0,"count":3,"checked_only":true,"title":"t"})"
            << R"({"name":"t","count":3,"price":150.0,"free":false,"link":{"url":null,"label":"2","active":null},)"
               R"("pages":[{"url":"u","label":null,"active":null}],"kind":"video","raw":{"a":[1]},"on":true})";
        QTest::newRow("integer and decimal stay apart")
            << R"({"price":150})"
            << R"({"name":null,"count":null,"price":150,"free":null,)"
               R"("kind":"image","raw":null,"on":false})";
        QTest::newRow("the later key decides, even when absent") << R"({"name":"n"})" << empty;
        // The text "1" is read as off without an error, because this field has its own reader.
        // "title" repeats "a" since "name" alone would be overwritten.
        QTest::newRow("own reader: anything but 1 is off")
            << R"({"on":"1","name":"a","title":"a"})"
            << R"({"name":"a","count":null,"price":null,"free":null,"kind":"image","raw":null,"on":false})";
        QTest::newRow("unknown keys are dropped") << R"({"extra":1,"title":"x"})"
                                                  << R"({"name":"x","count":null,"price":null,"free":null,)"
                                                     R"("kind":"image","raw":null,"on":false})";
    }

    void readThenWrite()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        const Sample s = Sample::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(QString::fromStdString(s.toJson().dump()), output);
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("text as number") << R"({"name":5})";
        QTest::newRow("integer as decimal") << R"({"count":1.5})";
        QTest::newRow("integer as text") << R"({"count":"1"})";
        // This is 2^64 - 1, above the signed maximum of 9223372036854775807; it must fail instead
        // of wrapping round to -1.
        QTest::newRow("integer beyond 64 bits") << R"({"count":18446744073709551615})";
        QTest::newRow("number as text") << R"({"price":"150"})";
        // The number 1 is no flag here, although the "on" field accepts it through its own reader.
        QTest::newRow("flag as number") << R"({"free":1})";
        QTest::newRow("record as list") << R"({"link":[]})";
        QTest::newRow("list as object") << R"({"pages":{}})";
        QTest::newRow("list element not an object") << R"({"pages":[1]})";
        QTest::newRow("nested value of another type") << R"({"link":{"active":"yes"}})";
        // The default covers an absent or null key, not a value of the wrong type.
        QTest::newRow("defaulted text as number") << R"({"kind":3})";
        QTest::newRow("checked key of another type") << R"({"checked_only":"yes"})";
        // Keys that are not written back are still checked when read.
        QTest::newRow("read-only key of another type") << R"({"secret":false})";
        QTest::newRow("second key of another type") << R"({"title":7})";
    }

    void wrongTypesFail()
    {
        QFETCH(QString, input);
        // The inputs are all valid JSON, so the exception has to come from the field table and not
        // from the parser.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Sample::fromJson(ordered_json::parse(input.toStdString())));
    }
};

QTEST_GUILESS_MAIN(TstJsonFields)
#include "tst_json_fields.moc"
