// The transaction records: texts that must be JSON strings, amounts that keep the text form of
// whatever the server sent, defaults for missing keys, and pages whose envelope is checked but not
// kept.
#include "domain/models/transactions/transaction.h"
#include "domain/models/transactions/transaction_list.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QTest>

namespace {
// Goes through UTF-8, which the JSON parser expects, so the Arabic texts survive. Text that is not
// JSON throws here, before any model code runs.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}
} // namespace

// Each function ending in _data fills the table for the test of the same name, which then runs
// once per row. The tests build a JSON body, pass it to fromJson and compare the fields, or expect
// JsonTypeError.
class TestTransactionModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountsKeepTheTextFormOfTheValue_data()
    {
        QTest::addColumn<QString>("value"); // the JSON value of "amount" ("-" leaves the key out)
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price"); // the same value as an item's price
        QTest::newRow("integer") << "150"
                                 << "150"
                                 << "150";
        QTest::newRow("decimal") << "150.5"
                                 << "150.5"
                                 << "150.5";
        QTest::newRow("zero") << "0"
                              << "0"
                              << "0";
        // The parser keeps 0.0 as a floating point number, and its text form keeps the ".0".
        // Reading it through an integer or a plain number format would give "0" and fail here.
        QTest::newRow("zero as a decimal") << "0.0"
                                           << "0.0"
                                           << "0.0";
        QTest::newRow("whole decimal") << "250.0"
                                       << "250.0"
                                       << "250.0";
        QTest::newRow("negative") << "-12.25"
                                  << "-12.25"
                                  << "-12.25";
        // A JSON string gives its content without the quotes, and the trailing zero stays because
        // the text is not read as a number.
        QTest::newRow("text unchanged") << R"("99.90")"
                                        << "99.90"
                                        << "99.90";
        // An empty string is a value of its own: the amount stays empty and does not fall back to
        // "0".
        QTest::newRow("empty text") << R"("")"
                                    << ""
                                    << "";
        QTest::newRow("flag") << "true"
                              << "true"
                              << "true";
        // Even an object is accepted as an amount and becomes its compact JSON text, without
        // blanks.
        QTest::newRow("object") << R"({"v":1})"
                                << R"({"v":1})"
                                << R"({"v":1})";
        // Null counts as missing. The defaults differ: the four amounts of a transaction become
        // "0", while the price of an item becomes empty.
        QTest::newRow("null") << "null"
                              << "0"
                              << "";
        QTest::newRow("absent") << "-"
                                << "0"
                                << "";
    }

    // Puts the same value under the four amount keys and under the price of one item, so a single
    // row checks that the five fields follow the same conversion and differ only in their default.
    void amountsKeepTheTextFormOfTheValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        // A lone "-" is not valid JSON, so it cannot clash with a real value, but it must not
        // reach parse either.
        const bool absent = value == QLatin1String("-");
        ordered_json body = ordered_json::object();
        ordered_json item = ordered_json::object();
        if (!absent) {
            const ordered_json v = parse(value);
            for (const char* key :
                 { "amount", "coupon_discount", "subtotal_before_discount", "subtotal_after_discount" })
                body[key] = v;
            item["price"] = v;
        }
        // The item is added even when it has no price, so the list holds one element in each row
        // and front() below has something to read.
        body["items"] = ordered_json::array({ item });
        const Transaction t = Transaction::fromJson(body);
        QCOMPARE(t.amount, amount);
        QCOMPARE(t.couponDiscount, amount);
        QCOMPARE(t.subtotalBeforeDiscount, amount);
        QCOMPARE(t.subtotalAfterDiscount, amount);
        QVERIFY(t.items);
        QCOMPARE(t.items->front().price, price);
    }

    // Mixes the number forms on purpose: the integer 250 must read as "250" and 0.0 as "0.0"
    // within one body. The unknown key "extra" must not make the reading fail.
    void aFullTransactionIsRead()
    {
        ordered_json body = parse(
            R"({"id":"TRX1a2b3c4d0001","amount":250,"created_at":"2025-03-05T09:05:00.000000Z","status":"Accepted",)"
            R"("student_name":"طالب","student_phone":"0551234567","student_email":"s@x.io","coupon_code":"DARVEL10",)"
            R"("coupon_discount":0.0,"subtotal_before_discount":250,"subtotal_after_discount":250,)"
            R"("items":[{"course":"دورة","price":99.5},{}],"extra":1})");
        body["print_link"] = "http://127.0.0.1:1/receipts/abc";
        const Transaction t = Transaction::fromJson(body);
        QCOMPARE(t.id, QStringLiteral("TRX1a2b3c4d0001"));
        QCOMPARE(t.amount, QStringLiteral("250"));
        // The date stays the server's text, microseconds included; the model does not turn it into
        // a date value.
        QCOMPARE(t.createdAt, std::optional<QString>(QStringLiteral("2025-03-05T09:05:00.000000Z")));
        QCOMPARE(t.status, QStringLiteral("Accepted"));
        QCOMPARE(t.studentName, QStringLiteral("طالب"));
        QCOMPARE(t.studentPhone, QStringLiteral("0551234567"));
        QCOMPARE(t.studentEmail, QStringLiteral("s@x.io"));
        QCOMPARE(t.couponCode, QStringLiteral("DARVEL10"));
        QCOMPARE(t.couponDiscount, QStringLiteral("0.0"));
        QCOMPARE(t.printLink, QStringLiteral("http://127.0.0.1:1/receipts/abc"));
        QVERIFY(t.items);
        QCOMPARE(t.items->size(), size_t(2));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(t.items->at(0), (TransactionItemModel { QStringLiteral("دورة"), QStringLiteral("99.5") }));
        // An item without keys: no course, no price.
        QCOMPARE(t.items->at(1), (TransactionItemModel {}));
    }

    void missingKeysTakeTheirDefaults()
    {
        // Runs once with the keys absent and once with five of them set to null; both must end in
        // the same defaults.
        for (const char* body :
             { "{}", R"({"id":null,"status":null,"created_at":null,"items":null,"print_link":null})" }) {
            const Transaction t = Transaction::fromJson(parse(QString::fromLatin1(body)));
            // QString compares a null and an empty string as equal, so these lines accept either.
            QCOMPARE(t.id, QString());
            QCOMPARE(t.status, QString());
            QCOMPARE(t.studentName, QString());
            QCOMPARE(t.couponCode, QString());
            QCOMPARE(t.printLink, QString());
            QCOMPARE(t.amount, QStringLiteral("0"));
            QCOMPARE(t.couponDiscount, QStringLiteral("0"));
            QCOMPARE(t.subtotalBeforeDiscount, QStringLiteral("0"));
            QCOMPARE(t.subtotalAfterDiscount, QStringLiteral("0"));
            // The date and the items have no default value: nullopt keeps "not sent" apart from an
            // empty text or an empty list.
            QCOMPARE(t.createdAt, std::nullopt);
            QCOMPARE(t.items, std::nullopt);
        }
    }

    // Each body is valid JSON, so the exception has to come from Transaction::fromJson and not
    // from the parser.
    void aValueOfAnotherTypeFails_data()
    {
        QTest::addColumn<QString>("body");
        // Only amounts and prices turn a number into text. For the id, and likewise for status,
        // name, date, link and course, another type is an error.
        QTest::newRow("number id") << R"({"id":17})";
        QTest::newRow("number status") << R"({"status":1})";
        QTest::newRow("flag name") << R"({"student_name":false})";
        QTest::newRow("number date") << R"({"created_at":20250305})";
        QTest::newRow("object link") << R"({"print_link":{}})";
        QTest::newRow("items not a list") << R"({"items":{"course":"x"}})";
        QTest::newRow("item not an object") << R"({"items":["x"]})";
        QTest::newRow("number course") << R"({"items":[{"course":3}]})";
        QTest::newRow("not an object") << R"(["id"])";
    }

    void aValueOfAnotherTypeFails()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Transaction::fromJson(parse(body)));
    }

    void pagesCheckTheirEnvelope_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count"); // -1: the page fails; -2: no "data"
        QTest::newRow("page")
            << R"({"data":[{"id":"a"},{"id":"b"}],"links":{"first":"x"},"meta":{"current_page":1,"total":2}})"
            << 2;
        QTest::newRow("empty page") << R"({"data":[],"links":{},"meta":{}})" << 0;
        QTest::newRow("no data") << R"({"links":{},"meta":{}})" << -2;
        // "links" and "meta" may be left out; they are checked only when present.
        QTest::newRow("no envelope") << R"({"data":[{"id":"a"}]})" << 1;
        // One bad record fails the page as a whole; the good record before it is not returned.
        QTest::newRow("number id fails the page") << R"({"data":[{"id":"a"},{"id":5}]})" << -1;
        QTest::newRow("links not an object") << R"({"data":[],"links":[1]})" << -1;
        QTest::newRow("meta not an object") << R"({"data":[],"meta":"x"})" << -1;
        // The check goes below the top level: "meta" is an object here, but its total is a text.
        QTest::newRow("meta of the wrong shape") << R"({"data":[],"meta":{"total":"two"}})" << -1;
        QTest::newRow("data not a list") << R"({"data":{"id":"a"}})" << -1;
        QTest::newRow("body not an object") << R"([])" << -1;
    }

    void pagesCheckTheirEnvelope()
    {
        QFETCH(QString, body);
        QFETCH(int, count);
        // The failing rows must leave here, because fromJson throws and there is no list to look
        // at.
        if (count == -1) {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, TransactionList::fromJson(parse(body)));
            return;
        }
        const TransactionList list = TransactionList::fromJson(parse(body));
        // A page without "data" is read without an error and leaves the list unset, unlike the
        // empty page, whose list is set and has size 0.
        if (count == -2) {
            QVERIFY(!list.data);
            return;
        }
        QVERIFY(list.data);
        QCOMPARE(int(list.data->size()), count);
    }
};

QTEST_GUILESS_MAIN(TestTransactionModels)
#include "tst_transaction_models.moc"
