// The transactions repository and holder against the demo academy server: pages and their status
// query, paging to the end, the details, failed and unreadable replies, and the printable receipt
// that a transaction's link leads to.
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/transactions/transactions_repo.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "support/client_env.h"
#include "support/demo_account.h"
#include "support/demo_server.h"
#include "support/request_log.h"

#include <QAbstractItemModelTester>
#include <QEventLoop>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using Json = nlohmann::json;
using Status = PagingControllerBase::Status;

namespace {

// The queries of the list requests the server received, in order ("page=1&status=pending", ...).
QStringList listQueries(DemoServer& server)
{
    return queriesTo(server, "GET", "transaction");
}

// Gives each cubit state a short word, so that a run of states can be recorded and compared as a
// string list.
QString stateName(const TransactionsStates& s)
{
    if (s.is<TransactionInitial>())
        return QStringLiteral("initial");
    if (s.is<TransactionLoading>())
        return QStringLiteral("loading");
    if (s.is<TransactionSuccess>())
        return QStringLiteral("success");
    if (s.is<TransactionError>())
        return QStringLiteral("error");
    if (s.is<TransactionDetailsLoading>())
        return QStringLiteral("details loading");
    if (s.is<TransactionDetailsSuccess>())
        return QStringLiteral("details");
    if (s.is<TransactionDetailsError>())
        return QStringLiteral("details error");
    // A state type not listed above becomes "?", which makes a comparison fail visibly instead of
    // being passed over.
    return QStringLiteral("?");
}

struct Page
{
    int status = 0;
    QByteArray body;
    QString contentType;
    QString referrerPolicy;
};

// A plain GET of a page of the server, as a browser opens it: no token, no tenant.
Page fetch(const QString& url)
{
    // The manager lives only for this call and parents the reply, so everything needed is copied
    // into the Page before returning.
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    // Connecting after get() is early enough, because finished is delivered from an event loop and
    // none runs before loop.exec(). The loop has no timeout of its own.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP answer the status attribute is an invalid QVariant, and toInt() then gives
    // 0, so a failed connection can't be mistaken for 200 or 404.
    Page page { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                QString::fromLatin1(reply->rawHeader("Referrer-Policy")) };
    reply->deleteLater();
    return page;
}

} // namespace

// The server is started once and shared by the tests, while the client environment is rebuilt and
// signed in for each one. What a test leaves on the server, such as a new account, is therefore
// still there for the next.
class TestTransactions : public QObject
{
    Q_OBJECT

    DemoServer m_server;
    // Made in init and dropped in cleanup, so it exists exactly while a test runs.
    std::unique_ptr<ClientEnv> m_env;

    // Runs last in init. It wipes the navigation and the request log that device registration and
    // login leave behind, so a test can compare the whole log with the requests it made itself.
    void signIn()
    {
        await(AppHolders::get<AuthCubit>().login(kStudent, kStudentPassword));
        // A failed QVERIFY only leaves this helper, but Qt Test then skips the test function
        // because init recorded a failure.
        QVERIFY(!Utiles::userToken.isEmpty());
        m_env->navigator.clear();
        m_server.clearRequests();
    }

    // Every transaction of the signed-in user under `status`, page by page.
    std::vector<Transaction> all(const std::optional<QString>& status)
    {
        std::vector<Transaction> out;
        // The bound stops the loop after page 19 if the server never sends an empty page.
        for (int page = 1; page < 20; ++page) {
            const std::optional<TransactionList> list
                = await(TransactionsRepo::getTransactions(page, status));
            // A failed request ends the loop just as the real last page does. The result may then
            // be short without any error, so callers check the size or the contents.
            if (!list || !list->data || list->data->empty())
                break;
            out.insert(out.end(), list->data->begin(), list->data->end());
        }
        return out;
    }

    // Both conditions are needed: a controller that is not fetching but still shows the first-page
    // loading status has not settled. QTRY_VERIFY runs the event loop while it polls, which is
    // what lets the replies arrive.
    void waitUntilSettled(PagingControllerBase* controller)
    {
        QTRY_VERIFY(!controller->isFetching() && controller->status() != Status::loadingFirstPage);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    // The environment has to know the API address before the device is registered and the user
    // signs in, since both talk to the server.
    void init()
    {
        m_env = std::make_unique<ClientEnv>();
        m_env->setUp(m_server.apiBase());
        // A fault that an earlier test set but never used up would otherwise hit the registration
        // or login below.
        m_server.clearFaults();
        QVERIFY(!registerDevice(QStringLiteral("transactions-test-machine")).isEmpty());
        signIn();
    }

    // Dropping the old environment here matters because the assignment in init builds the new one
    // before it releases the old, so two would overlap.
    void cleanup() { m_env.reset(); }

    void theStatusIsSentOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("status"); // "-": none
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << "-"
                              << "page=1";
        // An empty status is a given value but must produce the same query as none. That is why
        // "no status" needs the separate marker "-" in this table.
        QTest::newRow("empty") << ""
                               << "page=1";
        QTest::newRow("accepted") << "accepted"
                                  << "page=1&status=accepted";
        QTest::newRow("cancelled") << "cancelled"
                                   << "page=1&status=cancelled";
    }

    void theStatusIsSentOnlyWhenGiven()
    {
        QFETCH(QString, status);
        QFETCH(QString, query);
        const std::optional<QString> given
            = status == QLatin1String("-") ? std::nullopt : std::optional<QString>(status);
        // The rows "accepted" and "cancelled" also need the demo data to hold at least one such
        // transaction on page 1.
        const std::optional<TransactionList> list = await(TransactionsRepo::getTransactions(1, given));
        QVERIFY(list && list->data && !list->data->empty());
        // The whole list of queries is compared, so a second request or an extra key in the query
        // fails the test too.
        QCOMPARE(listQueries(m_server), QStringList { query });
        QVERIFY(m_env->feedback.failedMessages().isEmpty());
    }

    void theServerFiltersByStatus()
    {
        const std::vector<Transaction> every = all(std::nullopt);
        // More than one page of ten, in every status the client words, and short ids among them.
        QVERIFY(every.size() > 10);
        QSet<QString> statuses;
        QSet<QString> ids;
        for (const Transaction& t : every) {
            statuses << t.status;
            ids << t.id;
        }
        // The set is case-sensitive, so "accepted" and "Accepted" must both occur. The second
        // argument of QVERIFY2 names the status that is absent.
        for (const char* s :
             { "accepted", "Accepted", "success", "completed", "pending", "failed", "refunded", "cancelled" })
            QVERIFY2(statuses.contains(QString::fromLatin1(s)), s);
        QVERIFY(ids.contains(QStringLiteral("T1")));
        QVERIFY(ids.contains(QStringLiteral("TRX12")));
        // "accepted" takes the mixed-case ones too.
        const std::vector<Transaction> accepted = all(QStringLiteral("accepted"));
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!accepted.empty());
        bool mixed = false;
        for (const Transaction& t : accepted) {
            QCOMPARE(t.status.toLower(), QStringLiteral("accepted"));
            mixed = mixed || t.status == QLatin1String("Accepted");
        }
        // Shows that the server compares without regard to case: a filter on the exact text
        // "accepted" would never return a row spelled "Accepted".
        QVERIFY(mixed);
    }

    void theControllerPagesToTheEnd()
    {
        TransactionsCubit cubit;
        cubit.initTransactions();
        PagingController<Transaction>* controller = cubit.transactionsController;
        QStringList states;
        // Connected after initTransactions, so the first word recorded comes from the load that
        // start() begins.
        connect(&cubit, &CubitBase::changed, this, [&] { states << stateName(cubit.state()); });
        // The tester checks the model's row signals and indexes as they change and reports a
        // breach as a test failure. It is attached before start() so that the first insertion is
        // covered as well.
        QAbstractItemModelTester tester(controller);
        controller->start();
        waitUntilSettled(controller);
        QCOMPARE(controller->rowCount(), 10);
        // Showing the last row is what asks for the next page: with 10 rows loaded, index 9 is
        // reported. The loop also ends if the status turns to something other than completed, and
        // the comparison after it catches that.
        while (controller->status() == Status::ongoing) {
            controller->notifyItemShown(controller->rowCount() - 1);
            waitUntilSettled(controller);
            QTRY_VERIFY(!controller->isFetching());
        }
        QCOMPARE(controller->status(), Status::completed);
        // The expected count is read through the repository directly, so a page the controller
        // skipped or loaded twice shows up as a different total.
        QCOMPARE(size_t(controller->rowCount()), all(std::nullopt).size());
        QCOMPARE(states.first(), QStringLiteral("loading"));
        QCOMPARE(states.last(), QStringLiteral("success"));
        QVERIFY(!states.contains(QStringLiteral("error")));
    }

    void filteringReloadsFromTheFirstPage()
    {
        TransactionsCubit cubit;
        cubit.initTransactions();
        PagingController<Transaction>* controller = cubit.transactionsController;
        controller->start();
        waitUntilSettled(controller);
        // Removes the first load's "page=1" from the log, so the comparison further down sees only
        // the requests caused by the two filter changes.
        m_server.clearRequests();

        cubit.filterTransactionsByStatus(QStringLiteral("cancelled"));
        // The filter is set by the time the call returns, before any reply has arrived.
        QCOMPARE(cubit.statusFilter, std::optional<QString>(QStringLiteral("cancelled")));
        waitUntilSettled(controller);
        QVERIFY(controller->rowCount() > 0);
        for (const Transaction& t : controller->items())
            QCOMPARE(t.status.toLower(), QStringLiteral("cancelled"));

        // Back to all: page 1 again, without any status key.
        cubit.filterTransactionsByStatus(std::nullopt);
        waitUntilSettled(controller);
        // Exactly ten rows means that the cancelled ones were replaced: at least one was loaded
        // before, so appending a full page would give eleven or more.
        QCOMPARE(controller->rowCount(), 10);
        // Two entries in this order show that each filter change makes a single request and starts
        // over at page 1.
        QCOMPARE(listQueries(m_server), QStringList({ "page=1&status=cancelled", "page=1" }));

        // A new opening starts without the filter.
        cubit.filterTransactionsByStatus(QStringLiteral("pending"));
        // The same cubit is initialised a second time with "pending" still set, as happens when
        // the screen is opened again.
        cubit.initTransactions();
        QCOMPARE(cubit.statusFilter, std::nullopt);
    }

    // Each row holds only the part of the fault that differs. The test adds the method, the path
    // and the number of uses.
    void aFailedOrUnreadablePageIsAnEmptyOne_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("snacks");
        QTest::newRow("server error") << R"({"status":500})" << 1;
        // Only the first item gets a number where the client reads a text, yet the page is refused
        // as a whole instead of losing that one row.
        QTest::newRow("number id") << R"({"patch":[{"pointer":"/data/0/id","value":17}]})" << 1;
        QTest::newRow("links not an object") << R"({"patch":[{"pointer":"/links","value":"x"}]})" << 1;
        QTest::newRow("body not an object") << R"({"json":[1,2]})" << 1;
    }

    void aFailedOrUnreadablePageIsAnEmptyOne()
    {
        QFETCH(QString, fault);
        QFETCH(int, snacks);
        Json spec = Json::parse(fault.toStdString());
        spec["method"] = "GET";
        spec["path"] = "transaction";
        // One use is enough: the first load fails, and the refresh at the end reaches the server's
        // normal answer.
        spec["times"] = 1;
        m_server.setFault(spec);
        // Drops messages left from init, so the count below belongs to this load alone.
        m_env->feedback.clear();
        TransactionsCubit cubit;
        cubit.initTransactions();
        cubit.transactionsController->start();
        waitUntilSettled(cubit.transactionsController);
        QVERIFY(cubit.state().is<TransactionError>());
        // The error is carried by the cubit's state, while the paging controller sees a first page
        // without items. Both have to be checked, since they report the failure differently.
        QCOMPARE(cubit.transactionsController->status(), Status::noItemsFound);
        QCOMPARE(m_env->feedback.failedMessages().size(), snacks);
        // The list can be loaded again.
        cubit.transactionsController->refresh();
        waitUntilSettled(cubit.transactionsController);
        QVERIFY(cubit.state().is<TransactionSuccess>());
        QCOMPARE(cubit.transactionsController->rowCount(), 10);
    }

    void detailsAreLoadedAndReset()
    {
        TransactionsCubit cubit;
        QStringList states;
        // Connected before the call so that the loading state is recorded too.
        connect(&cubit, &CubitBase::changed, this, [&] { states << stateName(cubit.state()); });
        await(cubit.getTransactionDetails(QStringLiteral("T1")));
        QCOMPARE(states, QStringList({ "details loading", "details" }));
        // Null if the cubit is in any other state. The pointer refers to the current state, so it
        // is used only before the reset below replaces that state.
        const auto* success = dynamic_cast<const TransactionDetailsSuccess*>(&cubit.state());
        QVERIFY(success);
        QCOMPARE(success->transaction.id, QStringLiteral("T1"));
        QCOMPARE(success->transaction.status, QStringLiteral("completed"));
        QCOMPARE(success->transaction.studentEmail, kStudent);
        QVERIFY(success->transaction.items && !success->transaction.items->empty());
        QCOMPARE(cubit.currentTransaction, success->transaction);
        QCOMPARE(requestsTo(m_server, "GET", "transaction/T1").size(), size_t(1));

        cubit.resetTransactionDetails();
        QVERIFY(cubit.state().is<TransactionInitial>());
        QCOMPARE(cubit.currentTransaction, std::nullopt);
    }

    void detailsThatCannotBeHadAreAnError_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fault"); // "" for none
        QTest::newRow("unknown id") << "TRX-none"
                                    << "";
        // Joined to the address as it stands, this id would lead out of the transactions path to
        // the cart. It has to end as an error like an unknown id.
        QTest::newRow("not a plain id") << "../cart"
                                        << "";
        // This row and the next two cover data that is absent, null and of the wrong type, which a
        // reader of the reply can easily treat differently.
        QTest::newRow("no data") << "T1"
                                 << R"({"remove":["/data"]})";
        QTest::newRow("data null") << "T1"
                                   << R"({"patch":[{"pointer":"/data","value":null}]})";
        QTest::newRow("data a list") << "T1"
                                     << R"({"patch":[{"pointer":"/data","value":[]}]})";
        QTest::newRow("number status") << "T1"
                                       << R"({"patch":[{"pointer":"/data/status","value":3}]})";
        QTest::newRow("server error") << "T1"
                                      << R"({"status":500})";
    }

    void detailsThatCannotBeHadAreAnError()
    {
        QFETCH(QString, id);
        QFETCH(QString, fault);
        // For the rows without a fault, the id alone must cause the error.
        if (!fault.isEmpty()) {
            Json spec = Json::parse(fault.toStdString());
            spec["method"] = "GET";
            // The id is part of the path, so the fault strikes only this request and not the TRX12
            // load that comes first.
            spec["path"] = "transaction/" + id.toStdString();
            spec["times"] = 1;
            m_server.setFault(spec);
        }
        TransactionsCubit cubit;
        // Loads good details first, so there is something that the failed call could wrongly
        // overwrite or clear.
        await(cubit.getTransactionDetails(QStringLiteral("TRX12")));
        QVERIFY(cubit.currentTransaction);
        m_env->feedback.clear();
        await(cubit.getTransactionDetails(id));
        QVERIFY(cubit.state().is<TransactionDetailsError>());
        QCOMPARE(m_env->feedback.failedMessages().size(), 1);
        // The last details that did arrive stay until a reset.
        QCOMPARE(cubit.currentTransaction->id, QStringLiteral("TRX12"));
    }

    void aLaterDetailsCallSupersedesAnEarlierOne()
    {
        // Holds back only the T1 answer by 300 ms, so the call made second is answered first.
        m_server.setFault(
            { { "method", "GET" }, { "path", "transaction/T1" }, { "times", 1 }, { "delay_ms", 300 } });
        TransactionsCubit cubit;
        // A QCoro::Task starts running when it is called, up to its first suspension. T1's call is
        // therefore already under way when TRX12's begins, although it is awaited later.
        QCoro::Task<void> first = cubit.getTransactionDetails(QStringLiteral("T1"));
        await(cubit.getTransactionDetails(QStringLiteral("TRX12")));
        QCOMPARE(cubit.currentTransaction->id, QStringLiteral("TRX12"));
        // Waits for the late answer to be handled. Without this the checks below would run before
        // T1 had any chance to overwrite TRX12.
        await(std::move(first));
        // The slower answer for the page left behind changes nothing.
        QCOMPARE(cubit.currentTransaction->id, QStringLiteral("TRX12"));
        const auto* success = dynamic_cast<const TransactionDetailsSuccess*>(&cubit.state());
        QVERIFY(success);
        QCOMPARE(success->transaction.id, QStringLiteral("TRX12"));
    }

    void theReceiptOpensWithoutATokenAndEscapesItsTexts()
    {
        TransactionsCubit cubit;
        await(cubit.getTransactionDetails(QStringLiteral("T1")));
        QVERIFY(cubit.currentTransaction);
        const Transaction t = *cubit.currentTransaction;
        // The link is this server's own, and does not show the transaction's id.
        QVERIFY2(t.printLink.startsWith(m_server.root() + QStringLiteral("receipts/")),
                 qPrintable(t.printLink));
        // The 9 is the length of "receipts/", so what remains is the token alone.
        const QString token = t.printLink.mid(m_server.root().size() + 9);
        QCOMPARE(token.size(), 64);
        QVERIFY(!t.printLink.contains(t.id));

        const Page page = fetch(t.printLink);
        QCOMPARE(page.status, 200);
        QVERIFY(page.contentType.startsWith(QStringLiteral("text/html")));
        // This policy keeps the browser from passing the receipt's address, which contains the
        // token, to a page opened from it.
        QCOMPARE(page.referrerPolicy, QStringLiteral("no-referrer"));
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(html.contains(QStringLiteral("<td id=\"transaction\">T1</td>")));
        QVERIFY(
            html.contains(QStringLiteral("<td id=\"amount\">") + t.amount + QStringLiteral(" ريال</td>")));
        QVERIFY(html.contains(QStringLiteral("<td id=\"buyerEmail\">") + kStudent));
        QVERIFY(html.contains(*t.createdAt));
        for (const TransactionItemModel& item : *t.items)
            QVERIFY(html.contains(item.course.toHtmlEscaped()));

        // Another token, or a guess from the id, finds nothing.
        QCOMPARE(fetch(m_server.root() + QStringLiteral("receipts/T1")).status, 404);
        QString other = token;
        // Changes one character and keeps the length: a token starting with "a" now starts with
        // "b", and one starting with "7" now starts with "a". The result always differs from the
        // real token.
        other[0] = other[0] == u'a' ? u'b' : u'a';
        QCOMPARE(fetch(m_server.root() + QStringLiteral("receipts/") + other).status, 404);
    }

    void receiptTextsAreEscaped()
    {
        // The buyer's name is the user's own text: the receipt shows it and never runs it.
        QVERIFY(
            signUpNewAccount(m_server, QStringLiteral("escape@example.com"), QStringLiteral("0509990077")));
        // Holds the five characters that matter in HTML text and attributes: the angle brackets,
        // the ampersand and both kinds of quote.
        const std::string name = "<script>alert(1)</script> & \"'";
        ordered_json profile = ordered_json::object();
        profile["name"] = name;
        QVERIFY(!await(Utiles::dio().putData(QStringLiteral("auth/profile"), std::move(profile))).error);
        // A free course checked out at once makes this account's transaction.
        ordered_json course = ordered_json::object();
        course["course"] = "6";
        QVERIFY(!await(Utiles::dio().postData(QStringLiteral("cart"), std::move(course))).error);
        const ApiResponse checkout = await(Utiles::dio().postData(QStringLiteral("cart/checkout")));
        QVERIFY(!checkout.error);
        // A free course is paid by the checkout itself, so no payment step is needed before the
        // transaction exists.
        QCOMPARE(checkout.response->data["data"]["paid"], ordered_json(true));

        const std::vector<Transaction> mine = all(std::nullopt);
        // The account is new, so exactly one row also shows that the list leaves out other users'
        // transactions.
        QCOMPARE(mine.size(), size_t(1));
        // The name comes back from the API unescaped. Escaping belongs to the receipt page, and
        // doing it when the name is stored would escape it twice there.
        QCOMPARE(mine.front().studentName, QString::fromStdString(name));
        const QString html = QString::fromUtf8(fetch(mine.front().printLink).body);
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY2(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;&#39;")),
                 qPrintable(html));
        // Another account's receipt link is not this one's.
        QVERIFY(mine.front().printLink.startsWith(m_server.root() + QStringLiteral("receipts/")));
    }
};

// Runs without a GUI application; the core application still provides the event loop that the
// network and the coroutines need.
QTEST_GUILESS_MAIN(TestTransactions)
#include "tst_transactions.moc"
