/*
 * Runs the cart and payment rules on fixed inputs, with no server, page or window involved. Most
 * tests are a pair: a _data method fills a table, and Qt Test calls the method of the same name
 * once per row to fetch the columns and compare. The total goes from JSON prices through Course
 * and Number to the Arabic button label, so the number kind matters along the whole way. The
 * checkout answer, the link check and the return address take plain JSON or a QUrl. The tests
 * share no state, so their order is free.
 */
#include "domain/models/cart/cart_rules.h"
#include "domain/repo/cart/cart_repo.h"

#include <QTest>

using Json = nlohmann::ordered_json;

namespace {
// A cart entry of `price` as the server writes it (null: no price).
Course entry(const Json& price)
{
    // The price stays JSON until Course::fromJson() reads it, so an integer, a decimal and a null
    // each arrive in the form a server body would have. A double parameter would turn 100 into
    // 100.0 and change the expected label.
    return Course::fromJson(Json { { "id", "1" }, { "title", "دورة" }, { "price", price } });
}
} // namespace

// The amount the buy button offers, the coupon line, the checkout answer's two forms, the payment
// links the page opens and the return address that ends a payment.
class TestCartRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void total_data()
    {
        QTest::addColumn<QString>("prices"); // a JSON array of the entries' prices
        QTest::addColumn<QString>("coupon"); // the discount as JSON
        QTest::addColumn<QString>("label");

        QTest::newRow("empty, no coupon") << "[]"
                                          << "0"
                                          << "اشتري الآن (0)";
        QTest::newRow("integers") << "[100, 50]"
                                  << "0"
                                  << "اشتري الآن (150)";
        QTest::newRow("a decimal price") << "[100, 50.5]"
                                         << "0"
                                         << "اشتري الآن (150.5)";
        // 150 - 0.0 is still 150, but the decimal coupon makes the result decimal, so the label
        // reads 150.0 and not 150.
        QTest::newRow("decimal coupon keeps the kind") << "[100, 50]"
                                                       << "0.0"
                                                       << "اشتري الآن (150.0)";
        QTest::newRow("decimal sum with integer coupon") << "[100, 50.5]"
                                                         << "20"
                                                         << "اشتري الآن (130.5)";
        QTest::newRow("a decimal that sums to whole") << "[99.5, 0.5]"
                                                      << "0"
                                                      << "اشتري الآن (100.0)";
        QTest::newRow("null price adds nothing") << "[100, null]"
                                                 << "0"
                                                 << "اشتري الآن (100)";
        // In binary doubles 0.1 + 0.2 gives 0.30000000000000004; the label has to show the rounded
        // 0.3.
        QTest::newRow("cents stay cents") << "[0.1, 0.2]"
                                          << "0"
                                          << "اشتري الآن (0.3)";
        QTest::newRow("coupon equals the cart") << "[100]"
                                                << "100"
                                                << "اشتري الآن (0)";
        // A discount kept after entries were removed never shows a negative amount.
        QTest::newRow("discount above the cart") << "[30]"
                                                 << "50"
                                                 << "اشتري الآن (0)";
        QTest::newRow("discount on an emptied cart") << "[]"
                                                     << "20"
                                                     << "اشتري الآن (0)";
        // 10.5 - 20.25 is -9.75. The floor replaces the value but not the kind, so the zero is
        // written 0.0.
        QTest::newRow("decimal discount above the cart") << "[10.5]"
                                                         << "20.25"
                                                         << "اشتري الآن (0.0)";
    }
    void total()
    {
        QFETCH(QString, prices);
        QFETCH(QString, coupon);
        QFETCH(QString, label);
        std::vector<Course> entries;
        for (const Json& p : Json::parse(prices.toStdString()))
            entries.push_back(entry(p));
        const Json discount = Json::parse(coupon.toStdString());
        // The JSON kind picks the Number constructor: 20 becomes an integer amount, 0.0 a decimal
        // one. Reading both as double would make the integer rows print a .0.
        const Number amount = discount.is_number_integer() ? Number(discount.get<std::int64_t>())
                                                           : Number(discount.get<double>());
        QCOMPARE(cart::buyLabel(cart::total(entries, amount)), label);
    }

    void couponLine()
    {
        QCOMPARE(cart::couponLine(Number(std::int64_t(20))),
                 QStringLiteral("تم تطبيق الكوبون وخصم : 20 ريال"));
        QCOMPARE(cart::couponLine(Number(12.5)), QStringLiteral("تم تطبيق الكوبون وخصم : 12.5 ريال"));
    }

    void checkoutAnswer_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("message");

        QTest::newRow("paid") << R"({"message":"تم","data":{"paid":true,"link":null}})" << true << true << ""
                              << "تم";
        QTest::newRow("paid, no link key") << R"({"data":{"paid":true}})" << true << true << ""
                                           << "";
        QTest::newRow("a link") << R"({"data":{"paid":false,"link":"https://pay.example/x"}})" << true
                                << false << "https://pay.example/x"
                                << "";
        // An empty text is still a link of the right type, so the answer is readable; the null
        // link further down, also unpaid, is refused.
        QTest::newRow("an empty link") << R"({"data":{"paid":false,"link":""}})" << true << false << ""
                                       << "";
        QTest::newRow("no paid key, a link")
            << R"({"data":{"link":"https://pay.example/y"}})" << true << false << "https://pay.example/y"
            << "";
        // Types are not converted: "true" as text is refused even though a usable link stands
        // beside it, so an unclear answer is taken neither as paid nor as unpaid.
        QTest::newRow("paid as text")
            << R"({"data":{"paid":"true","link":"https://pay.example/x"}})" << false << false << ""
            << "";
        QTest::newRow("paid as number") << R"({"data":{"paid":1}})" << false << false << ""
                                        << "";
        QTest::newRow("link as number") << R"({"data":{"paid":false,"link":5}})" << false << false << ""
                                        << "";
        // Neither paid nor a link: the body is well formed but leaves no next step, so it is
        // refused like a wrong type.
        QTest::newRow("no link, not paid") << R"({"data":{"paid":false,"link":null}})" << false << false << ""
                                           << "";
        QTest::newRow("no data") << R"({"message":"x"})" << false << false << ""
                                 << "";
        QTest::newRow("data a list") << R"({"data":[]})" << false << false << ""
                                     << "";
        // The message is treated more loosely than paid and link: an object in its place gives
        // empty text, and the paid result still stands.
        QTest::newRow("message of another type is left out")
            << R"({"message":{"a":1},"data":{"paid":true}})" << true << true << ""
            << "";
    }
    void checkoutAnswer()
    {
        QFETCH(QString, body);
        QFETCH(bool, readable);
        QFETCH(bool, paid);
        QFETCH(QString, link);
        QFETCH(QString, message);
        const Json parsed = Json::parse(body.toStdString());
        if (!readable) {
            // The exception type counts too: a different exception fails the row. The return is
            // needed because a refused body has no answer to compare.
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, CartRepo::checkoutAnswerOf(parsed));
            return;
        }
        const CheckoutAnswer answer = CartRepo::checkoutAnswerOf(parsed);
        QCOMPARE(answer.paid, paid);
        QCOMPARE(answer.link, link);
        QCOMPARE(answer.message, message);
    }

    void allowedLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://pay.example.com/checkout/1" << true;
        QTest::newRow("HTTPS in capitals") << "HTTPS://pay.example.com/x" << true;
        QTest::newRow("http elsewhere") << "http://pay.example.com/x" << false;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/payments/a" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080/payments/a" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8080/payments/a" << true;
        QTest::newRow("http to a look-alike") << "http://127.0.0.1.example.com/x" << false;
        QTest::newRow("credentials in the link") << "https://user:pw@pay.example.com/x" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("text") << "not a link" << false;
        QTest::newRow("empty") << "" << false;
    }
    void allowedLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        QCOMPARE(payment::isAllowedLink(QUrl(link)), allowed);
    }

    void returnAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("outcome"); // -1: not the return address
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("transaction");

        // Outcomes travel as int so that -1 can mean no match in the same column. returnAddress()
        // tests outcome >= 0, so the enum values must not be negative.
        const int paid = int(payment::Outcome::paid);
        const int refused = int(payment::Outcome::refused);
        const int cancelled = int(payment::Outcome::cancelled);
        const int unknown = int(payment::Outcome::unknown);
        QTest::newRow("paid") << "http://127.0.0.1:8080/payments/return?status=paid&course=7&transaction=TRX1"
                              << paid << "7"
                              << "TRX1";
        // The status is compared without regard to case, and success means the same as paid.
        // Absent course and transaction come back as empty text.
        QTest::newRow("success, capitals")
            << "http://127.0.0.1:8080/payments/return?status=SUCCESS" << paid << ""
            << "";
        QTest::newRow("failed") << "http://127.0.0.1:8080/payments/return?status=failed" << refused << ""
                                << "";
        QTest::newRow("cancelled") << "http://127.0.0.1:8080/payments/return?status=cancelled" << cancelled
                                   << ""
                                   << "";
        QTest::newRow("canceled") << "http://127.0.0.1:8080/payments/return?status=canceled" << cancelled
                                  << ""
                                  << "";
        // A matching address without a status is still a return, with the outcome unknown; it must
        // not be confused with the -1 rows.
        QTest::newRow("no status") << "http://127.0.0.1:8080/payments/return" << unknown << ""
                                   << "";
        QTest::newRow("host in capitals") << "http://LOCALHOST:8080/payments/return?status=paid" << -1 << ""
                                          << "";
        QTest::newRow("another host") << "https://evil.example/payments/return?status=paid" << -1 << ""
                                      << "";
        QTest::newRow("another port") << "http://127.0.0.1:9090/payments/return?status=paid" << -1 << ""
                                      << "";
        QTest::newRow("another scheme") << "https://127.0.0.1:8080/payments/return?status=paid" << -1 << ""
                                        << "";
        QTest::newRow("another path") << "http://127.0.0.1:8080/payments/abc" << -1 << ""
                                      << "";
        QTest::newRow("the payment page") << "http://127.0.0.1:8080/payments/abc/pay" << -1 << ""
                                          << "";
        QTest::newRow("under the api")
            << "http://127.0.0.1:8080/api/v1/payments/return?status=paid" << -1 << ""
            << "";
    }
    void returnAddress()
    {
        QFETCH(QString, url);
        QFETCH(int, outcome);
        QFETCH(QString, course);
        QFETCH(QString, transaction);
        const QUrl api(QStringLiteral("http://127.0.0.1:8080/api/v1/"));
        const std::optional<payment::Return> r = payment::returnOf(QUrl(url), api);
        // A match where none is expected fails here, and so does the reverse. For the -1 rows the
        // empty optional then ends the test before it is dereferenced.
        QCOMPARE(r.has_value(), outcome >= 0);
        if (!r)
            return;
        QCOMPARE(int(r->outcome), outcome);
        QCOMPARE(r->courseId, course);
        QCOMPARE(r->transactionId, transaction);
    }

    void returnAddressOfTheAcademy()
    {
        // The path of the base is replaced, not extended: /api/v1/ gives way to /payments/return,
        // while scheme, host and port 8080 stay.
        QCOMPARE(payment::returnAddress(QUrl(QStringLiteral("https://academy.example/api/v1/"))),
                 QUrl(QStringLiteral("https://academy.example/payments/return")));
        QCOMPARE(payment::returnAddress(QUrl(QStringLiteral("http://127.0.0.1:8080/api/v1/"))),
                 QUrl(QStringLiteral("http://127.0.0.1:8080/payments/return")));
    }
};

// Starts a QCoreApplication, so no display is needed. The class is declared in a .cpp file, so its
// moc output has to be included below it.
QTEST_GUILESS_MAIN(TestCartRules)
#include "tst_cart_rules.moc"
