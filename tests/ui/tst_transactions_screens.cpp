// The transaction pages and the bank transfer page in the real window against the demo server: the
// list with its status tabs, its rows and their details, the print button, and the bank account.
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/models/transactions/transaction_texts.h"
#include "domain/repo/transactions/transactions_repo.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/payment/banck_screen.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"
#include "presentation/screens/transactions/cubit/transactions_cubit.h"
#include "presentation/screens/transactions/transaction_details_screen.h"
#include "presentation/screens/transactions/transaction_item.h"
#include "presentation/screens/transactions/transactions_app_bar.h"
#include "presentation/screens/transactions/transactions_screen.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/url_catcher.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QGuiApplication>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

using Json = nlohmann::json;
using Status = PagingControllerBase::Status;

namespace {
// The queries of the list requests the server received, in order.
QStringList listQueries(DemoServer& server)
{
    return queriesTo(server, "GET", "transaction");
}

} // namespace

// Each test starts with a fresh client against one shared demo server, opens a window, pushes a
// route and checks three things: what the page shows, what the cubit holds and which requests
// arrived. The list and the details page share one TransactionsCubit, so leaving a page has to
// reset its state. Faults set on the server change its next answers, and must be set before the
// action that sends the request.
class TestTransactionsScreens : public QObject, ScreenFixture
{
    Q_OBJECT

    Transactions* list() const { return qobject_cast<Transactions*>(top()); }
    // The cast gives null when another page is on top, so tests check the result after navigating
    // before they use it.
    TransactionDetailsScreen* details() const { return qobject_cast<TransactionDetailsScreen*>(top()); }
    TransactionsCubit& cubit() const { return AppHolders::get<TransactionsCubit>(); }
    // The first list() is the page and the second its paged list widget. This works only while the
    // transactions page is on top.
    QListView* view() const { return list()->list()->listView(); }

    // A window in which the first page fills the list without reaching its end.
    void openList(QSize size = QSize(1000, 460))
    {
        // The default height of 460 keeps the end of a ten-row page out of sight, so page 2 is not
        // requested until something scrolls. A failed QVERIFY in this helper leaves the helper,
        // not the calling test.
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::transactions);
        QVERIFY(list());
    }

    void waitForRows()
    {
        // Both waits are needed: rows can already be on show while the controller is still
        // fetching a further page, and the request log would then change under the test.
        QTRY_COMPARE(list()->list()->shown(), PagedListView::Shown::list);
        QTRY_VERIFY(!cubit().transactionsController->isFetching());
    }

    // Waits for a short list to have asked for its empty last page too.
    void waitForTheWholeList()
    {
        waitForRows();
        // The controller reaches completed after a page that brings nothing more. A full first
        // page that does not fetch further would never get there, so this is for short lists.
        QTRY_COMPARE(cubit().transactionsController->status(), PagingControllerBase::Status::completed);
    }

    // The ids of the list's rows, top to bottom.
    QStringList rowIds() const
    {
        // Taken from the controller's items and not from the view, so rows that are scrolled out
        // of sight are included.
        QStringList out;
        for (const Transaction& t : cubit().transactionsController->items())
            out << t.id;
        return out;
    }

    // Gives -1 when the id is not in the list.
    int rowOf(const QString& id) const { return int(rowIds().indexOf(id)); }

    TransactionItem::Card card(int row) const
    {
        // Rebuilds the style option for a row with the view's real rectangle and direction, so
        // that cardOf() computes the texts and positions for the row as it stands in the view. For
        // a row scrolled out of sight the rectangle lies outside the viewport.
        QStyleOptionViewItem option;
        option.initFrom(view()->viewport());
        option.rect = view()->visualRect(view()->model()->index(row, 0));
        option.direction = view()->layoutDirection();
        option.widget = view();
        return TransactionItem::cardOf(option, view()->model()->index(row, 0));
    }

    // The details of `id` as the server answers them once, changed by `patch` ([{pointer, value}]).
    void patchDetails(const QString& id, const Json& patch, const Json& remove = Json::array())
    {
        // The fault applies to one request, so a retry gets the server's ordinary answer. Pointers
        // are JSON pointers into the whole reply, for example "/data/amount", and the paths in
        // `remove` are taken out of it.
        m_server.setFault({ { "method", "GET" },
                            { "path", "transaction/" + id.toStdString() },
                            { "times", 1 },
                            { "patch", patch },
                            { "remove", remove } });
    }

    void openDetails(const QString& id)
    {
        // Goes straight to the details without passing through the list. It waits for the loaded
        // page, so it cannot be used where loading is expected to fail.
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::transactionDetails, id);
        QVERIFY(details());
        QTRY_COMPARE(details()->shown(), TransactionDetailsScreen::Shown::details);
    }

    QString rowValue(const QString& row) const
    {
        // Returns a marker instead of failing on a null pointer, so a failed comparison tells
        // whether the row is missing or just its value. The search is limited to the top page.
        auto* w = top()->findChild<QWidget*>(row);
        if (!w)
            return QStringLiteral("<absent>");
        auto* v = w->findChild<CustomText*>(QStringLiteral("value"));
        return v ? v->text() : QStringLiteral("<no value>");
    }

    QString text(const QString& name) const
    {
        auto* t = top()->findChild<CustomText*>(name);
        return t ? t->text() : QStringLiteral("<absent>");
    }

    void pressAccessibly(QWidget* w)
    {
        // Goes through the accessibility action, as a screen reader does, so it covers controls
        // that react to the mouse but offer no press action. The checks stop the helper before a
        // null interface is used.
        QVERIFY(w);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

private Q_SLOTS:
    // The server is started once for the whole class. Its settings and faults would carry over
    // between tests, so init() and cleanup() handle the reset.
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        // Runs before every test and every data row, so each row gets its own client and starts
        // signed out unless it signs in itself.
        QVERIFY(newClientWithDevice());
        m_server.resetSettings();
    }

    void cleanup()
    {
        m_server.resetSettings();
        closeClient();
    }

    void openedFromTheProfileMenu()
    {
        signInStudent();
        openWindow(Routes::layout, {}, QSize(1000, 460));
        nav()->pushNamed(Routes::userProfile);
        // The menu entry can appear after the page itself, so it is awaited before the click.
        QTRY_VERIFY(top()->findChild<QWidget*>(QStringLiteral("menuTransactions")));
        click(find<QWidget>(QStringLiteral("menuTransactions")));
        QCOMPARE(nav()->topRoute(), Routes::transactions);
        QVERIFY(list());
        QCOMPARE(list()->appBar()->title(), QStringLiteral("المعاملات المالية"));
        waitForRows();
        // Exactly one request: opening the page must not load the list twice, and the low window
        // must not pull in page 2.
        QCOMPARE(listQueries(m_server), QStringList({ "page=1" }));
        // The back arrow leaves the list and forgets any details.
        click(list()->appBar()->backButton());
        QCOMPARE(nav()->topRoute(), Routes::userProfile);
        QVERIFY(cubit().state().is<TransactionInitial>());
    }

    void tabsFilterAndReload()
    {
        signInStudent();
        openList();
        waitForRows();
        // The index of a tab stands for its status: 0 sends no status, 1 accepted, 2 pending and 3
        // cancelled. The clicks and the expected queries below rely on this order.
        CustomTabBar* tabs = list()->tabBar();
        QCOMPARE(tabs->count(), 4);
        QStringList labels;
        for (int i = 0; i < 4; ++i)
            labels << tabs->tabLabel(i)->text();
        QCOMPARE(labels, QStringList({ "الكل", "مكتملة", "معلقة", "ملغية" }));
        // White labels on the primary colour, the others at 70 %.
        QCOMPARE(tabs->tabLabel(0)->textColor(), AppColors::white());
        QCOMPARE(tabs->tabLabel(0)->palette().color(QPalette::WindowText), AppColors::white());
        // 178 of 255 is about 0.698, the 70 % of the unselected labels.
        QCOMPARE(tabs->tabLabel(2)->textColor(), AppColors::white(178));
        // ... as they are painted on the bar.
        const QImage bar = list()->appBar()->grab().toImage();
        // The label's origin is converted to the bar's coordinates, because the picture is of the
        // whole bar.
        const QRect label(tabs->tabLabel(0)->mapTo(list()->appBar(), QPoint(0, 0)),
                          tabs->tabLabel(0)->size());
        QVERIFY(paintedIn(bar, label, AppColors::primiry()));
        // Looks for one light pixel in the label's area. The limit of 200 out of 255 lets smoothed
        // glyph edges count, so the text need not contain pure white.
        bool white = false;
        for (int y = label.top(); y <= label.bottom() && !white; ++y)
            for (int x = label.left(); x <= label.right() && !white; ++x)
                white = bar.pixelColor(x, y).lightness() > 200;
        QVERIFY(white);
        QCOMPARE(rowIds().size(), 10);

        click(tabs->tab(3));
        // Waiting for completion also makes sure that the request for the empty page 2 has been
        // sent before the next tab is pressed. Otherwise the order and number of logged requests
        // would depend on timing.
        waitForTheWholeList();
        QVERIFY(!rowIds().isEmpty());
        for (const Transaction& t : cubit().transactionsController->items())
            QCOMPARE(t.status.toLower(), QStringLiteral("cancelled"));
        click(tabs->tab(1));
        waitForTheWholeList();
        for (const Transaction& t : cubit().transactionsController->items())
            QCOMPARE(t.status.toLower(), QStringLiteral("accepted"));
        // The tab that is already shown loads nothing again.
        click(tabs->tab(1));
        // Pressed without a wait after the repeated click on tab 1. Had that click reloaded the
        // list, a second "page=1&status=accepted" would turn up in the comparison below.
        click(tabs->tab(2));
        waitForTheWholeList();
        click(tabs->tab(0));
        waitForRows();
        QCOMPARE(rowIds().size(), 10);
        // Each change starts from page 1 with its status (a short list then asks for its empty page 2).
        QStringList firstPages
            = listQueries(m_server).filter(QRegularExpression(QStringLiteral("^page=1(&|$)")));
        // The pattern demands an end or an "&" after the 1, so a query such as "page=10" is not
        // taken for a first page. Five entries are expected: the opening and four real tab
        // changes.
        QCOMPARE(firstPages,
                 QStringList({ "page=1", "page=1&status=cancelled", "page=1&status=accepted",
                               "page=1&status=pending", "page=1" }));
        // There is no plain "page=2" in this list: the unfiltered first page has ten rows and
        // fills the window, so it asks for nothing more.
        QCOMPARE(
            listQueries(m_server).filter(QStringLiteral("page=2")),
            QStringList({ "page=2&status=cancelled", "page=2&status=accepted", "page=2&status=pending" }));
        // A tab pressed by a screen reader filters too.
        m_server.clearRequests();
        // The log was cleared just above, so the comparison below holds only what this one press
        // caused.
        pressAccessibly(tabs->tab(3));
        QTRY_COMPARE(list()->tabController()->index(), 3);
        waitForTheWholeList();
        QCOMPARE(listQueries(m_server),
                 QStringList({ "page=1&status=cancelled", "page=2&status=cancelled" }));
    }

    void eachOpeningStartsOnAll()
    {
        signInStudent();
        openList();
        waitForRows();
        click(list()->tabBar()->tab(3));
        waitForRows();
        // The filter lives in the cubit, which outlives the page. This confirms that it is set, so
        // that finding it empty after reopening means something.
        QCOMPARE(cubit().statusFilter, std::optional<QString>(QStringLiteral("cancelled")));
        click(list()->appBar()->backButton());
        QCOMPARE(nav()->topRoute(), Routes::layout);
        // Leaves just the requests of the second opening in the log. A list that kept its old
        // filter would show up there as "page=1&status=cancelled".
        m_server.clearRequests();

        nav()->pushNamed(Routes::transactions);
        QVERIFY(list());
        QCOMPARE(list()->tabController()->index(), 0);
        QCOMPARE(cubit().statusFilter, std::nullopt);
        waitForRows();
        QCOMPARE(listQueries(m_server), QStringList({ "page=1" }));
        QCOMPARE(rowIds().size(), 10);
    }

    void rowsShowTheirTransaction()
    {
        signInStudent();
        // Two rows of every kind on the first page: a mixed-case status and the short ids.
        std::vector<Transaction> first10 = *await(TransactionsRepo::getTransactions(1, std::nullopt))->data;
        std::vector<Transaction> next = *await(TransactionsRepo::getTransactions(2, std::nullopt))->data;
        // The two direct calls above would otherwise be logged as list requests. They also have to
        // come before the fault below, which lasts for one request and would be used up by them.
        m_server.clearRequests();
        Json page = Json::array();
        // The first four rows are taken whatever they are; after that only T1 and TRX12 are added.
        // Those two have ids of two and five characters, which test the shortening of the id at
        // its limit.
        for (const auto& list : { first10, next })
            for (const Transaction& t : list)
                if (t.id == QLatin1String("T1") || t.id == QLatin1String("TRX12") || page.size() < 4)
                    page.push_back(
                        { { "id", t.id.toStdString() },
                          { "amount", t.amount.toStdString() },
                          { "created_at", t.createdAt ? Json(t.createdAt->toStdString()) : Json() },
                          { "status", t.status.toStdString() } });
        // A row the server would not send by itself: the amount is a number and not text, the date
        // cannot be parsed and the status has a capital letter. The checks after the loop look at
        // how each is shown.
        page.push_back({ { "id", "TRXshort-date" },
                         { "amount", 250 },
                         { "created_at", "not a date" },
                         { "status", "Accepted" } });
        // Replaces the whole body of the next list answer. It has to be in place before the list
        // opens, as the page loads at once.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "transaction" },
              { "times", 1 },
              { "json", { { "data", page }, { "links", Json::object() }, { "meta", Json::object() } } } });
        openList();
        waitForRows();
        // One picture serves all rows, so nothing may scroll between here and the end of the loop.
        const QImage shot = view()->viewport()->grab().toImage();
        for (int row = 0; row < rowIds().size(); ++row) {
            const Transaction& t = cubit().transactionsController->itemAt(row);
            const TransactionItem::Card c = card(row);
            QCOMPARE(c.reference, transaction_texts::rowReference(t.id));
            // U+2069 ends a directional isolate. It has to stand between the id and the "#", so
            // that the Latin id keeps its own order inside the right-to-left text and the sign
            // stays outside it.
            QVERIFY(
                c.reference.contains(transaction_texts::idSlice(t.id) + QChar(0x2069) + QLatin1Char('#')));
            // The trailing blank belongs to the text, so a trimmed amount would fail here.
            QCOMPARE(c.amount, QStringLiteral("SAR ") + t.amount + QLatin1Char(' '));
            QCOMPARE(c.statusText, transaction_texts::statusText(t.status));
            QCOMPARE(c.statusColor, transaction_texts::listStatusColor(t.status));
            QCOMPARE(c.date, transaction_texts::listDate(t.createdAt));
            QCOMPARE(c.amountColor, AppColors::primiry());
            // Right to left: the dot at the right edge, the arrow at the left, the amount at the left
            // of the reference.
            QVERIFY(c.dotRect.center().x() > c.referenceRect.center().x());
            QVERIFY(c.amountRect.center().x() < c.referenceRect.center().x());
            QVERIFY(c.arrowRect.center().x() < c.amountRect.left());
            // Only cards that lie fully inside the viewport are in the picture. The texts and
            // positions of the others have been checked above, but their pixels cannot be.
            if (view()->viewport()->rect().contains(c.cardRect)) {
                // The dot's rectangle is shrunk by 2 pixels on each side to keep its edge out of
                // the sample. A row whose status colour is grey passes without the pixel check.
                QVERIFY(paintedIn(shot, c.dotRect.adjusted(2, 2, -2, -2), AppColors::white())
                        || c.statusColor == AppColors::grey());
                QVERIFY(paintedIn(shot, c.referenceRect, AppColors::white()));
                QVERIFY(paintedIn(shot, c.amountRect, AppColors::white()));
                QVERIFY(paintedIn(shot, c.arrowRect, AppColors::white()));
            }
        }
        // Checked before use, because rowOf() gives -1 for a missing id.
        const int shortRow = rowOf(QStringLiteral("T1"));
        QVERIFY(shortRow >= 0);
        QCOMPARE(card(shortRow).reference, transaction_texts::rowReference(QStringLiteral("T1")));
        QCOMPARE(transaction_texts::idSlice(QStringLiteral("T1")), QStringLiteral("T1"));
        QCOMPARE(card(rowOf(QStringLiteral("TRX12"))).reference,
                 transaction_texts::rowReference(QStringLiteral("TRX12")));
        const int mixed = rowOf(QStringLiteral("TRXshort-date"));
        // Counting from 0, "ort-d" is characters 5 to 9 of the thirteen in "TRXshort-date". "T1"
        // is too short to be cut and is used whole.
        QCOMPARE(transaction_texts::idSlice(QStringLiteral("TRXshort-date")), QStringLiteral("ort-d"));
        QCOMPARE(card(mixed).amount, QStringLiteral("SAR 250 "));
        // The list treats "Accepted" like "accepted", both in the wording and in the green colour.
        QCOMPARE(card(mixed).statusText, QStringLiteral("مقبولة"));
        QCOMPARE(card(mixed).statusColor, AccentColors::statusGreen());
        // A date that cannot be parsed is shown as the server sent it, neither hidden nor
        // replaced.
        QCOMPARE(card(mixed).date, QStringLiteral("not a date"));
        // Screen readers read the whole id, then the amount, status and date.
        const QModelIndex index = view()->model()->index(mixed, 0);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), QStringLiteral("معاملة رقم TRXshort-date"));
        QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("SAR 250، مقبولة، not a date"));
    }

    void aRowPressedByAScreenReaderOpensItsDetails()
    {
        signInStudent();
        openList();
        waitForRows();
        const int row = 2;
        const QString id = rowIds().at(row);
        QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(view());
        QVERIFY(listIface);
        // The accessible children of the view are its rows, so the row number serves as the child
        // index.
        QAccessibleInterface* item = listIface->child(row);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("معاملة رقم ") + id);
        QVERIFY(item->actionInterface());
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(nav()->topRoute(), Routes::transactionDetails);
        QVERIFY(details());
        QCOMPARE(details()->transactionId(), id);
        QTRY_COMPARE(details()->shown(), TransactionDetailsScreen::Shown::details);
        QCOMPARE(text(QStringLiteral("summaryTitle")), QStringLiteral("معاملة رقم #") + id);
        // One request for one press: a second would mean that both the list and the page fetch the
        // details.
        QCOMPARE(
            requestsTo(m_server, "GET", QString(QStringLiteral("transaction/") + id).toStdString()).size(),
            size_t(1));

        // The back arrow forgets the details and goes back to the list, which stays as it was.
        QVERIFY(cubit().currentTransaction);
        // The check above makes sure that a transaction is held, so finding none after the click
        // shows that the back arrow cleared it.
        click(details()->appBar()->backButton());
        QCOMPARE(nav()->topRoute(), Routes::transactions);
        QVERIFY(cubit().state().is<TransactionInitial>());
        QCOMPARE(cubit().currentTransaction, std::nullopt);
        QCOMPARE(rowIds().at(row), id);
        // Enter on the current row opens it too.
        view()->setFocus();
        // The key acts on the current index, so the row has to be made current first. Setting the
        // focus alone does not choose this row.
        view()->setCurrentIndex(view()->model()->index(0, 0));
        QTest::keyClick(view(), Qt::Key_Return);
        QCOMPARE(nav()->topRoute(), Routes::transactionDetails);
        QCOMPARE(details()->transactionId(), rowIds().at(0));
    }

    void detailsCardsFollowTheTransaction_data()
    {
        // Each row changes the server's answer for one transaction, then names the widgets that
        // must exist, those that must not, and the values to read. A row that is not shown must be
        // absent altogether, since findChild() would also find a hidden one.
        QTest::addColumn<Json>("patch");
        QTest::addColumn<QStringList>("present"); // object names that must be there
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("values"); // "row=value" pairs
        // Builds one entry of the patch: p("amount", 250) becomes {"pointer": "/data/amount",
        // "value": 250}.
        const auto p = [](const char* key, Json value) {
            return Json { { "pointer", std::string("/data/") + key }, { "value", value } };
        };
        // The numbers agree with each other: 275 before the discount, less 25, gives 250, which is
        // also the final amount.
        QTest::newRow("a coupon") << Json::array({ p("coupon_code", "DARVEL10"), p("coupon_discount", 25),
                                                   p("subtotal_before_discount", 275),
                                                   p("subtotal_after_discount", 250), p("amount", 250) })
                                  << QStringList { "studentCard",    "couponCode",    "couponDiscount",
                                                   "subtotalBefore", "subtotalAfter", "itemsCard" }
                                  << QStringList {}
                                  << QStringList { "couponCode=DARVEL10", "couponDiscount=25 ريال",
                                                   "subtotalBefore=275 ريال", "subtotalAfter=250 ريال",
                                                   "finalAmount=250 ريال" };
        // The literal is an integer, so JSON carries 0, which hides the row. The next case differs
        // only in its 0.0, which stays a floating-point number in JSON and is shown. Writing one
        // for the other would turn the case round.
        QTest::newRow("discount 0 has no row")
            << Json::array({ p("coupon_code", ""), p("coupon_discount", 0) }) << QStringList { "finalAmount" }
            << QStringList { "couponCode", "couponDiscount" } << QStringList {};
        QTest::newRow("discount 0.0 has one")
            << Json::array({ p("coupon_code", ""), p("coupon_discount", 0.0) })
            << QStringList { "couponDiscount" } << QStringList { "couponCode" }
            << QStringList { "couponDiscount=0.0 ريال" };
        // A discount that arrives as text keeps its digits, including the final zero of "12.50".
        // Converting it to a number would lose that zero.
        QTest::newRow("discount as text")
            << Json::array({ p("coupon_discount", "12.50") }) << QStringList { "couponDiscount" }
            << QStringList {} << QStringList { "couponDiscount=12.50 ريال" };
        // Zero and null both hide a subtotal, whereas the final amount has its row regardless.
        QTest::newRow("zero subtotals")
            << Json::array({ p("subtotal_before_discount", 0), p("subtotal_after_discount", nullptr) })
            << QStringList { "finalAmount" } << QStringList { "subtotalBefore", "subtotalAfter" }
            << QStringList {};
        // Empty text and null count the same. The card goes away only when name, e-mail and phone
        // are all missing; the next case shows that one of them is enough to keep it.
        QTest::newRow("no student") << Json::array(
            { p("student_name", ""), p("student_email", nullptr), p("student_phone", "") })
                                    << QStringList {} << QStringList { "studentCard" } << QStringList {};
        QTest::newRow("only an e-mail")
            << Json::array({ p("student_name", ""), p("student_email", "a@b.io"), p("student_phone", "") })
            << QStringList { "studentCard", "studentEmail" } << QStringList { "studentName", "studentPhone" }
            << QStringList { "studentEmail=a@b.io" };
        QTest::newRow("no items") << Json::array({ p("items", Json::array()) }) << QStringList {}
                                  << QStringList { "itemsCard" } << QStringList {};
        // Null stands for a missing list here and has to behave like the empty array in the row
        // above.
        QTest::newRow("items absent") << Json::array({ p("items", nullptr) }) << QStringList {}
                                      << QStringList { "itemsCard" } << QStringList {};
        // Day, month and hour lose their leading zeros while the minutes keep theirs: 05, 03 and
        // 09:05 become "5/3/2025 - 9:05". The hour is the one written in the UTC text.
        QTest::newRow("a date") << Json::array({ p("created_at", "2025-03-05T09:05:00Z") })
                                << QStringList { "transactionDate" } << QStringList {}
                                << QStringList { "transactionDate=5/3/2025 - 9:05" };
        QTest::newRow("not a date") << Json::array({ p("created_at", "soon") })
                                    << QStringList { "transactionDate" } << QStringList {}
                                    << QStringList { "transactionDate=soon" };
        QTest::newRow("no date") << Json::array({ p("created_at", nullptr) }) << QStringList {}
                                 << QStringList { "transactionDate" } << QStringList {};
    }

    void detailsCardsFollowTheTransaction()
    {
        QFETCH(Json, patch);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, values);
        signInStudent();
        // Set before the page opens, because opening it sends the one request that the patch
        // applies to.
        patchDetails(QStringLiteral("T1"), patch);
        openDetails(QStringLiteral("T1"));
        // These three must be there in every case, whatever the patch removes.
        QVERIFY(top()->findChild<QWidget*>(QStringLiteral("summaryCard")));
        QVERIFY(top()->findChild<QWidget*>(QStringLiteral("paymentCard")));
        QVERIFY(top()->findChild<QWidget*>(QStringLiteral("finalAmount")));
        for (const QString& name : present)
            QVERIFY2(top()->findChild<QWidget*>(name), qPrintable(name));
        for (const QString& name : absent)
            QVERIFY2(!top()->findChild<QWidget*>(name), qPrintable(name));
        for (const QString& pair : values) {
            const QString row = pair.section(u'=', 0, 0);
            // Takes everything after the first "=", so a value may itself contain that sign.
            QCOMPARE(rowValue(row), pair.section(u'=', 1));
        }
        // The payment rows come in their order.
        const QStringList order { "subtotalBefore", "couponCode",  "couponDiscount",
                                  "subtotalAfter",  "finalAmount", "transactionDate" };
        // Walks through the rows that exist and demands that each lies lower than the one before;
        // missing rows are skipped. Starting from -1 lets the first row sit at 0. The position is
        // relative to the parent widget, so the comparison makes sense only while the rows share
        // one parent.
        int lastY = -1;
        for (const QString& name : order)
            if (auto* w = top()->findChild<QWidget*>(name)) {
                QVERIFY2(w->y() > lastY, qPrintable(name));
                lastY = w->y();
            }
    }

    void theSummaryShowsAmountAndStatus()
    {
        signInStudent();
        // The amount is sent as a number and the status with a capital letter, to see how this
        // page writes both.
        patchDetails(QStringLiteral("TRX12"),
                     Json::array({ { { "pointer", "/data/amount" }, { "value", 250 } },
                                   { { "pointer", "/data/status" }, { "value", "Accepted" } } }));
        openDetails(QStringLiteral("TRX12"));
        QCOMPARE(text(QStringLiteral("summaryTitle")), QStringLiteral("معاملة رقم #TRX12"));
        // The summary text ends in a blank and the payment row does not, although both show the
        // same amount.
        QCOMPARE(text(QStringLiteral("summaryAmount")), QStringLiteral("250 ريال "));
        QCOMPARE(rowValue(QStringLiteral("finalAmount")), QStringLiteral("250 ريال"));
        // "Accepted" is grey on the details page (it is green in the list).
        auto* chip = top()->findChild<QWidget*>(QStringLiteral("summaryStatus"));
        QVERIFY(chip);
        QCOMPARE(chip->findChild<CustomText*>()->text(), QStringLiteral("مقبولة"));
        const QImage shot = chip->grab().toImage();
        // Samples the middle of the chip's top row of pixels, above the text. The mask drops the
        // alpha byte, so only red, green and blue are compared.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 0).rgb() & 0xffffff, AppColors::grey().rgb() & 0xffffff);
        QCOMPARE(chip->findChild<CustomText*>()->textColor(), AppColors::greyText());
    }

    void detailsWithoutDataShowTheErrorWithRetry()
    {
        signInStudent();
        // Takes the whole "data" member out of one answer, so the request succeeds but carries no
        // transaction. openDetails() is not used because it waits for the loaded page, which
        // cannot come before the retry.
        patchDetails(QStringLiteral("T1"), Json::array(), Json::array({ "/data" }));
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::transactionDetails, QStringLiteral("T1"));
        QTRY_COMPARE(details()->shown(), TransactionDetailsScreen::Shown::error);
        auto* error = top()->findChild<ErrorWidgetWithTryAgain*>();
        QVERIFY(error);
        QVERIFY(error->isVisible());
        // The failure is to be reported once, not by the page and the cubit separately.
        QVERIFY(snackMessages().size() == 1);
        click(error->retryButton());
        QTRY_COMPARE(details()->shown(), TransactionDetailsScreen::Shown::details);
        // One request failed and one came from the retry button. The second got the full answer,
        // since the fault was used up by the first.
        QCOMPARE(requestsTo(m_server, "GET", "transaction/T1").size(), size_t(2));
        QCOMPARE(text(QStringLiteral("summaryTitle")), QStringLiteral("معاملة رقم #T1"));
    }

    void printOpensTheReceiptInTheBrowser()
    {
        signInStudent();
        // Records the http links the page opens, so they can be compared below. It must exist
        // before the button is pressed.
        UrlCatcher http(QStringLiteral("http"));
        openDetails(QStringLiteral("T1"));
        auto* print = find<DefaultButton>(QStringLiteral("printButton"));
        QVERIFY(print);
        QCOMPARE(print->label(), QStringLiteral("طباعة"));
        QVERIFY(cubit().currentTransaction);
        // Copied from the loaded transaction, so the test does not depend on how the server names
        // its receipts beyond the start of the link, checked next.
        const QString link = cubit().currentTransaction->printLink;
        QVERIFY(link.startsWith(m_server.root() + QStringLiteral("receipts/")));
        pressAccessibly(print);
        QTRY_COMPARE(http.opened, QList<QUrl>({ QUrl(link) }));
        QVERIFY(snackMessages().isEmpty());
    }

    void onlyWebLinksArePrinted_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a file") << "file:///etc/passwd" << true;
        QTest::newRow("a program") << "javascript:alert(1)" << true;
        // The scheme is accepted elsewhere, but the three slashes leave the host empty. A check of
        // the scheme alone would let this one through.
        QTest::newRow("no host") << "https:///receipt" << true;
        QTest::newRow("not a link") << "receipt 7" << true;
        // Without a link the button is disabled, so there is no click and no message to expect. In
        // the other rows it stays enabled and the link is examined on the click.
        QTest::newRow("empty") << "" << false;
    }

    void onlyWebLinksArePrinted()
    {
        QFETCH(QString, link);
        QFETCH(bool, enabled);
        signInStudent();
        // One catcher for each scheme used in the table, so a link that does get opened is
        // noticed. "receipt 7" has no scheme and is covered by the message check.
        UrlCatcher file(QStringLiteral("file"));
        UrlCatcher js(QStringLiteral("javascript"));
        UrlCatcher https(QStringLiteral("https"));
        patchDetails(QStringLiteral("T1"),
                     Json::array({ { { "pointer", "/data/print_link" }, { "value", link.toStdString() } } }));
        openDetails(QStringLiteral("T1"));
        auto* print = find<DefaultButton>(QStringLiteral("printButton"));
        QVERIFY(print);
        QCOMPARE(print->isEnabled(), enabled);
        if (enabled) {
            click(print);
            QCOMPARE(snackMessages(), QStringList { QStringLiteral("لا يمكن فتح الرابط") });
        }
        // Also checked for the disabled button, which skips the block above.
        QVERIFY(file.opened.isEmpty());
        QVERIFY(js.opened.isEmpty());
        QVERIFY(https.opened.isEmpty());
    }

    void bankPageShowsTheAnswerItAskedFor()
    {
        // The settings loaded at start say something else; the page shows its own answer.
        Settings old;
        old.bankName = QStringLiteral("بنك قديم");
        old.bankAccountNumber = QStringLiteral("000");
        // Puts old values into the settings shared by the whole app. If the page read them from
        // there before its own answer came, the old bank name would appear.
        Utiles::settingModel.settings = old;
        // The account name contains angle brackets on purpose: in a label that detects rich text,
        // the part between them could be taken for a tag and vanish. The check of the text format
        // further down belongs to this.
        m_server.setSettings({ { "bank_name", "بنك الاختبار" },
                               { "bank_account_number", "SA4420000001234567891234" },
                               { "bank_account_name", "أكاديمية <دارفل>" },
                               { "phone", "+966500000001" } });
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::banckScreen);
        auto* page = qobject_cast<BanckScreen*>(top());
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QStringLiteral("الدفع عبر البنك"));
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::child);
        // Polled as well, since it is the text from the server's answer that matters and not just
        // that the area has switched to its content.
        QTRY_COMPARE(text(QStringLiteral("bankNameValue")), QStringLiteral("بنك الاختبار"));
        QCOMPARE(text(QStringLiteral("bankNameLabel")), QStringLiteral("اسم البنك: "));
        QCOMPARE(text(QStringLiteral("bankAccountNumberLabel")), QStringLiteral("رقم الحساب :"));
        QCOMPARE(text(QStringLiteral("bankAccountNameLabel")), QStringLiteral("أسم صاحب الحساب"));
        QCOMPARE(text(QStringLiteral("bankPhoneLabel")), QStringLiteral("رقم صاحب الحساب"));
        QCOMPARE(text(QStringLiteral("bankAccountNumberValue")), QStringLiteral("SA4420000001234567891234"));
        QCOMPARE(text(QStringLiteral("bankAccountNameValue")), QStringLiteral("أكاديمية <دارفل>"));
        QCOMPARE(text(QStringLiteral("bankPhoneValue")), QStringLiteral("+966500000001"));
        QCOMPARE(top()->findChild<CustomText*>(QStringLiteral("bankAccountNameValue"))->textFormat(),
                 Qt::PlainText);
        QCOMPARE(requestsTo(m_server, "GET", "settings").size(), size_t(1));
        // The page's answer also replaces the shared settings, so other pages see the new values
        // afterwards.
        QCOMPARE(*Utiles::settingModel.settings->bankName, QStringLiteral("بنك الاختبار"));

        // The account number can be copied.
        QGuiApplication::clipboard()->clear();
        // The clipboard was emptied just above. Text left there by an earlier run could otherwise
        // satisfy the check without any copying.
        auto* copy = find<QAbstractButton>(QStringLiteral("copyAccountNumber"));
        QVERIFY(copy);
        QCOMPARE(copy->accessibleName(), QStringLiteral("نسخ رقم الحساب"));
        pressAccessibly(copy);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("SA4420000001234567891234"));
        QCOMPARE(snackMessages(), QStringList { QStringLiteral("تم نسخ رقم الحساب") });
    }

    void bankPageWithoutBankFields()
    {
        // All four fields are null, which is different from an answer that fails: the page still
        // counts as loaded.
        m_server.setSettings({ { "bank_name", nullptr },
                               { "bank_account_number", nullptr },
                               { "bank_account_name", nullptr },
                               { "phone", nullptr } });
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::banckScreen);
        auto* page = qobject_cast<BanckScreen*>(top());
        QVERIFY(page);
        // Waits for the success state, because empty values alone would not tell a finished page
        // from one that is still loading.
        QTRY_VERIFY(page->cubit()->state().is<GetSettingSuccessState>());
        // The object names are the row's name plus "Label" or "Value". Labels stay visible while
        // the values are empty text, not the "<absent>" marker that a missing widget would give.
        for (const char* row : { "bankName", "bankAccountNumber", "bankAccountName", "bankPhone" }) {
            QVERIFY(top()
                        ->findChild<CustomText*>(QString::fromLatin1(row) + QStringLiteral("Label"))
                        ->isVisible());
            QCOMPARE(text(QString::fromLatin1(row) + QStringLiteral("Value")), QString());
        }
        // With no account number there is nothing to copy, so the button must not be created.
        QVERIFY(!top()->findChild<QAbstractButton*>(QStringLiteral("copyAccountNumber")));
    }

    void bankPageFailure()
    {
        // One answer with status 500. The page has to show its error view and report the failure
        // in a single message.
        m_server.setFault({ { "method", "GET" }, { "path", "settings" }, { "times", 1 }, { "status", 500 } });
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::banckScreen);
        auto* page = qobject_cast<BanckScreen*>(top());
        QVERIFY(page);
        QTRY_COMPARE(page->area()->shown(), LoadingAndError::Shown::error);
        QCOMPARE(snackMessages().size(), 1);
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        signInStudent();
        // Whole-number division: a width of 1000 gives a height of 666, and 1600 gives 1066.
        const QSize size(width, width * 2 / 3);
        // The first list answer is held back for 1500 ms and the picture is taken after 300 ms,
        // which leaves ample time to catch the loading view. Shortening the delay could let the
        // rows arrive first.
        m_server.setFault(
            { { "method", "GET" }, { "path", "transaction" }, { "times", 1 }, { "delay_ms", 1500 } });
        openList(size);
        QTest::qWait(300);
        QCOMPARE(list()->list()->shown(), PagedListView::Shown::firstPageLoading);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/transactions-loading-%1.png").arg(width)));
        waitForRows();
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/transactions-%1.png").arg(width)));

        nav()->pushNamed(Routes::transactionDetails, rowIds().at(0));
        QTRY_COMPARE(details()->shown(), TransactionDetailsScreen::Shown::details);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/transaction-details-%1.png").arg(width)));
        // Back to the list, because list() looks at the top page and would return null while the
        // details are open.
        nav()->pop();

        // Applies to the next list request, which is the one the tab click below sends. The empty
        // first page leads to the view for no items.
        m_server.setFault({ { "method", "GET" },
                            { "path", "transaction" },
                            { "times", 1 },
                            { "json", { { "data", Json::array() } } } });
        click(list()->tabBar()->tab(2));
        QTRY_COMPARE(list()->list()->shown(), PagedListView::Shown::noItems);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/transactions-empty-%1.png").arg(width)));

        // Opened on top of the list, so from here on list() is null and must not be used.
        nav()->pushNamed(Routes::banckScreen);
        auto* bank = qobject_cast<BanckScreen*>(top());
        QTRY_VERIFY(bank->cubit()->state().is<GetSettingSuccessState>());
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/bank-%1.png").arg(width)));
    }
};

// The pages are widgets, so the generated main() has to create a QApplication.
QTEST_MAIN(TestTransactionsScreens)
#include "tst_transactions_screens.moc"
