// The cart's state holder and the demo academy's purchases: what the server refuses, the discount
// kept across removals, and a payment link that charges once however often it is paid.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/cart/cart_repo.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

using njson = nlohmann::json;

// Runs purchases from sign-up to payment against the demo server that the ServerSession base keeps
// up for the whole run, with a fresh start before each test. A test signs up its own buyer, fills
// the cart through CartRepo, and has the shared CartCubit load it before reading totals or
// checking out through it. Results are checked from three sides: what the calls return, the
// messages that reached the user, and the requests or transactions the server recorded. Clearing
// the recorded requests just before a step is what lets a test say that the step sent nothing.
class TestPurchases : public QObject, ServerSession
{
    Q_OBJECT

    void newBuyer()
    {
        static int buyers = 0;
        ++buyers;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("payer%1@example.com").arg(buyers),
                                 QStringLiteral("05%1").arg(82000000 + buyers)));
        // Drops what the sign-up reported, so that later checks of messages see only what the test
        // caused.
        m_env.feedback.clear();
    }

    // Loads the cart through the holder as its screen does, until the list has ended.
    void loadCart(CartCubit& cubit)
    {
        cubit.initCart();
        cubit.cartController->start();
        // Both halves are needed: a list that has not begun is not fetching either, and a page key
        // alone does not show that the fetching is over.
        QTRY_VERIFY(!cubit.cartController->pageKeys().isEmpty() && !cubit.cartController->isFetching());
    }

    // A POST to the demo payment page without following its redirect: the status and where it leads.
    std::pair<int, QString> postToPaymentPage(const QUrl& url)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(url);
        // Without this the network manager could follow the redirect itself, and the caller would
        // see the target page's status instead of the 303 and its Location.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The body is empty, but Qt warns about a POST that has no content type.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = network.post(request, QByteArray());
        // Attaching the spy after the post is early enough, because the reply finishes through the
        // event loop, which runs only inside wait().
        QSignalSpy done(reply, &QNetworkReply::finished);
        // No answer within ten seconds gives status 0 and an empty address, which no caller's
        // check accepts. The reply is a child of the local manager and goes with it.
        if (!done.wait(10000))
            return { 0, QString() };
        // An error is only logged; the status and address are still returned, so the caller's
        // comparison decides the test.
        if (reply->error() != QNetworkReply::NoError)
            qWarning() << "payment page:" << reply->error() << reply->errorString();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString location = QString::fromUtf8(reply->rawHeader("Location"));
        reply->deleteLater();
        return { status, location };
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    void init() { freshStart(); }
    void cleanupTestCase() { endSession(); }

    void addingIsRefusedForOwnedOrAddedCourses()
    {
        newBuyer();
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("6"))).has_value());
        // Already in the cart.
        QVERIFY(!await(CartRepo::addToCart(QStringLiteral("6"))).has_value());
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("الدورة موجودة في السلة بالفعل")));
        // A free course checks out at once, and is owned then.
        CartCubit& cubit = AppHolders::get<CartCubit>();
        // checkOut() refuses an empty cart without asking the server, so the holder has to know
        // the entry first.
        loadCart(cubit);
        // An empty link means that there is no payment page to open. A refused checkout returns
        // the same, so the success message is what tells the two apart.
        QCOMPARE(await(cubit.checkOut()), QString());
        QVERIFY(m_env.feedback.successMessages().contains(QStringLiteral("تم الاشتراك في الدورات بنجاح")));
        QVERIFY(!await(CartRepo::addToCart(QStringLiteral("6"))).has_value());
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("أنت مشترك في هذه الدورة بالفعل")));
        // The path carries only plain identifiers.
        m_server.clearRequests();
        // Put into the path as it is, this identifier would climb out of the cart's path and
        // address auth/user-data with a DELETE. The call must return false, and the check below
        // shows that no such request was sent.
        QVERIFY(!await(cubit.deleteFromCart(QStringLiteral("../auth/user-data"))));
        QVERIFY(requestsTo(m_server, "DELETE", "auth/user-data").empty());
    }

    void theDiscountStaysWhileEntriesGo()
    {
        newBuyer();
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("1"))).has_value());
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("5"))).has_value());
        CartCubit& cubit = AppHolders::get<CartCubit>();
        loadCart(cubit);
        // The numbers of this test: courses 1 and 5 cost 225 together, and 50 off leaves 175.
        // Without course 1 the remaining 75 less 50 gives 25, and with nothing left 0 less 50 is
        // held at 0.
        QCOMPARE(cubit.total().toText(), QStringLiteral("225"));
        QVERIFY(await(cubit.applyCoupon(QStringLiteral("SAVE50"))));
        QCOMPARE(cubit.total().toText(), QStringLiteral("175"));
        QVERIFY(await(cubit.deleteFromCart(QStringLiteral("1"))));
        // The list may still be loading again when the removal has returned, so the total is
        // compared only once that has ended.
        QTRY_VERIFY(!cubit.cartController->pageKeys().isEmpty() && !cubit.cartController->isFetching());
        QCOMPARE(cubit.couponAmount.toText(), QStringLiteral("50"));
        QCOMPARE(cubit.total().toText(), QStringLiteral("25"));
        QVERIFY(await(cubit.deleteFromCart(QStringLiteral("5"))));
        QTRY_VERIFY(!cubit.cartController->pageKeys().isEmpty() && !cubit.cartController->isFetching());
        // Never below nothing.
        QCOMPARE(cubit.total().toText(), QStringLiteral("0"));
        // An emptied cart is not checked out.
        m_server.clearRequests();
        // The empty result alone proves little, as a free checkout gives it too; the message and
        // the absent POST show the refusal.
        QCOMPARE(await(cubit.checkOut()), QString());
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("يجب اضافة مقررات للسلة اولا")));
        QVERIFY(requestsTo(m_server, "POST", "cart/checkout").empty());
    }

    void aPaymentLinkChargesOnce()
    {
        newBuyer();
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("3"))).has_value());
        CartCubit& cubit = AppHolders::get<CartCubit>();
        loadCart(cubit);
        const QString link = await(cubit.checkOut());
        QVERIFY(link.startsWith(m_server.root() + QStringLiteral("payments/")));

        const auto first = postToPaymentPage(QUrl(link + QStringLiteral("/pay")));
        // 303 sends a browser on with a GET, so reloading the page it lands on does not post the
        // payment again.
        QCOMPARE(first.first, 303);
        QVERIFY2(
            first.second.startsWith(m_server.root() + QStringLiteral("payments/return?status=paid&course=3")),
            qPrintable(first.second));
        // Reads the redirect address back into an outcome and a transaction id, the two things the
        // client learns from a payment.
        const std::optional<payment::Return> outcome
            = payment::returnOf(QUrl(first.second), QUrl(m_server.apiBase()));
        QVERIFY(outcome);
        QCOMPARE(outcome->outcome, payment::Outcome::paid);
        QVERIFY(!outcome->transactionId.isEmpty());

        // Paid again (a second tap, a reload): the same transaction, nothing more charged.
        const auto second = postToPaymentPage(QUrl(link + QStringLiteral("/pay")));
        // The whole address is compared, so the second payment must name the same transaction as
        // the first, not merely report success.
        QCOMPARE(second.second, first.second);
        QCOMPARE(transactionsWithStatus("accepted"), 1);
        // The cart is empty now: a checkout of it is refused.
        QVERIFY(!await(CartRepo::checkOut()).has_value());
        // The repository is called directly because the holder would stop an empty cart itself,
        // with another message; this one answers a request that was really made.
        QVERIFY(m_env.feedback.failedMessages().contains(QStringLiteral("السلة فارغة")));
    }

    void onlyTheNewestLinkCanBePaid()
    {
        newBuyer();
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("4"))).has_value());
        const std::optional<CheckoutAnswer> older = await(CartRepo::checkOut());
        // The second checkout succeeds because an unpaid one leaves the cart as it was. It also
        // replaces the first link.
        const std::optional<CheckoutAnswer> newer = await(CartRepo::checkOut());
        QVERIFY(older && newer && older->link != newer->link);
        const auto refused = postToPaymentPage(QUrl(older->link + QStringLiteral("/pay")));
        // The refusal comes as a redirect with a failed status, so it is read from the address.
        QVERIFY2(refused.second.endsWith(QStringLiteral("status=failed")), qPrintable(refused.second));
        QCOMPARE(transactionsWithStatus("accepted"), 0);
        const auto paid = postToPaymentPage(QUrl(newer->link + QStringLiteral("/pay")));
        QVERIFY(paid.second.contains(QStringLiteral("status=paid")));
        QCOMPARE(transactionsWithStatus("accepted"), 1);
    }

    void aPaidCheckoutClearsTheDiscountAndReloads()
    {
        newBuyer();
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("2"))).has_value());
        CartCubit& cubit = AppHolders::get<CartCubit>();
        loadCart(cubit);
        // The spy has to exist before the checkout, or the signal would be missed.
        QSignalSpy purchased(&cubit, &CartCubit::purchased);
        // This coupon takes the whole price off, so the checkout ends without a payment page, as
        // for a free course.
        QVERIFY(await(cubit.applyCoupon(QStringLiteral("FREEALL"))));
        // Compared as text, so the form counts: "0.0" here, where the emptied cart above gave "0".
        QCOMPARE(cubit.total().toText(), QStringLiteral("0.0"));
        m_server.clearRequests();
        QCOMPARE(await(cubit.checkOut()), QString());
        QCOMPARE(purchased.size(), 1);
        QCOMPARE(cubit.couponAmount.toDouble(), 0.0);
        // Waits for the new request first. The list loaded earlier already has page keys and is
        // idle, so the next wait alone could pass before the reload began.
        QTRY_VERIFY(!requestsTo(m_server, "GET", "cart").empty());
        QTRY_VERIFY(!cubit.cartController->pageKeys().isEmpty() && !cubit.cartController->isFetching());
        QVERIFY(cubit.cartController->items().empty());
    }
};

QTEST_GUILESS_MAIN(TestPurchases)
#include "tst_purchases.moc"
