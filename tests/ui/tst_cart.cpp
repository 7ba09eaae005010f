/*
 * Buys courses in the window against the demo server: fills a cart, applies coupons, removes
 * entries, checks out and presses the buttons of the payment page. Most tests run newBuyer(),
 * addToCart() and openCart() in that order, because the cart belongs to the signed-in account and
 * the page loads it when it opens. The helpers empty the server's request log when they finish, so
 * later counts cover only what the test itself causes. Outcomes are checked on several sides: the
 * page, the snack messages, the log and the server's own cart and transactions.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/cart/cart_repo.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/home_layout.h"
#include "presentation/screens/cart/coupon_widget.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/cart/my_cart_item.h"
#include "presentation/screens/cart/my_cart_screen.h"
#include "presentation/screens/payment/payment_screen.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using Json = nlohmann::json;

// The cart, its coupon and checkout, and the payment page, in the real window against the demo
// server. Each test buys as a new account, so purchases do not leak from one test to the next.
class TestCart : public QObject, ScreenFixture
{
    Q_OBJECT

    CartCubit& cubit() const { return CartCubit::get(nullptr); }
    // Gives null when another page is on top. view() and markOf() use the result unchecked, so
    // they may be called only while the cart page is the top route.
    MyCartScreen* cartPage() const { return qobject_cast<MyCartScreen*>(top()); }
    ItemListView* view() const { return cartPage()->list()->listView(); }

    void newBuyer()
    {
        static int buyers = 0;
        ++buyers;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("buyer%1@example.com").arg(buyers),
                                 QStringLiteral("05%1").arg(81000000 + buyers)));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

    // Adds the courses one after another through the repository, waiting for each reply, without
    // touching any page. A cart page that is to show them should therefore be opened afterwards.
    void addToCart(std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            QVERIFY(await(CartRepo::addToCart(QString::fromLatin1(id))).has_value());
        m_server.clearRequests();
    }

    // Opens "/cart" and waits for its list (or its empty view).
    void openCart(PagedListView::Shown expected = PagedListView::Shown::list)
    {
        // The cart is pushed over the layout, so a page remains beneath it as in normal use.
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::cart);
        QVERIFY(cartPage());
        QTRY_COMPARE(cartPage()->list()->shown(), expected);
        QTRY_VERIFY(!cubit().isLoading);
        // The list has asked for every page it will (the last one comes back empty).
        QTRY_VERIFY(cubit().cartController->lastPageIsEmpty() && !cubit().cartController->isFetching());
        // Cleared only once paging has come to rest. A page request still under way would
        // otherwise land in the emptied log and be taken for an effect of the test.
        m_server.clearRequests();
    }

    // The requests for page 1 of the cart since the log was cleared: each is a reload.
    std::size_t cartReloads()
    {
        std::size_t count = 0;
        // Each comparison adds 1 or 0. A reload that asks for page 1 and then page 2 still counts
        // once, since only its first request matches.
        for (const auto& r : requestsTo(m_server, "GET", "cart"))
            count += queryText(r) == QLatin1String("page=1");
        return count;
    }

    // Asks the server for the first page of the cart, past anything the list on screen holds. A
    // failed call or a reply without data gives an empty list, just like an empty cart.
    QStringList serverCart()
    {
        const std::optional<CartModel> page = await(CartRepo::getCart(1));
        QStringList ids;
        if (page && page->data)
            for (const Course& c : *page->data)
                ids << c.id.value_or(QString());
        return ids;
    }

    // Finds where a row's remove mark is drawn by asking the delegate, with an option carrying the
    // row's rectangle, the layout direction and the view. The area is in viewport coordinates, so
    // clicks on it must go to the viewport. Without any action the rectangle is empty.
    QRect markOf(int row) const
    {
        QStyleOptionViewItem option;
        option.rect = view()->visualRect(view()->model()->index(row, 0));
        option.direction = view()->layoutDirection();
        option.widget = view();
        const auto actions = cartPage()->delegate()->actions(option, view()->model()->index(row, 0));
        return actions.isEmpty() ? QRect() : actions.first().area;
    }

    // Checks out and waits for the payment page to show the demo server's page.
    PaymentScreen* checkoutToPaymentPage()
    {
        click(cartPage()->buyButton());
        // Gives up after 10 seconds. Each failure in this helper returns null, because QVERIFY can
        // return only from a function without a result; callers check the pointer instead.
        if (!QTest::qWaitFor([this] { return nav()->topRoute() == Routes::payment; }, 10000))
            return nullptr;
        auto* page = qobject_cast<PaymentScreen*>(top());
        if (!page || !page->page())
            return nullptr;
        QSignalSpy loaded(page, &PaymentScreen::loaded);
        // The signal's first argument tells whether the load succeeded, so a page that finished
        // loading with an error gives null as well.
        if (!loaded.wait(60000) || !loaded.first().first().toBool())
            return nullptr;
        return page;
    }

    // Presses a button of the demo payment page, as the user does.
    void pressOnPage(PaymentScreen* page, const char* id)
    {
        // runJavaScript() returns before the script has run, so callers have to poll for the
        // effect. With the id "pay" the script is document.getElementById('pay').click().
        page->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void anEmptyCartShowsItsAnimationAndNoCoupon()
    {
        newBuyer();
        openCart(PagedListView::Shown::noItems);
        auto* text = top()->findChild<CustomText*>(QStringLiteral("emptyCartText"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), QStringLiteral("لم تضف اي درس الي السلة "));
        // With nothing to buy the coupon box disappears, while the buy button stays in place,
        // disabled and showing 0.
        QVERIFY(!cartPage()->couponWidget()->isVisible());
        QVERIFY(cartPage()->buyButton()->isVisible());
        QVERIFY(!cartPage()->buyButton()->isEnabled());
        QCOMPARE(cartPage()->buyButton()->text(), QStringLiteral("اشتري الآن (0)"));
    }

    void theTotalAndTheCoupon_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("snack");
        // The cart: 150 + 99.5.
        QTest::newRow("fixed amount") << "SAVE50" << true << "تم تطبيق الكوبون وخصم : 50 ريال"
                                      << "اشتري الآن (199.5)"
                                      << "تم تطبيق الكوبون بنجاح";
        // A tenth of 249.5 is 24.95, and 249.5 - 24.95 leaves 224.55.
        QTest::newRow("a share") << "DARVEL10" << true << "تم تطبيق الكوبون وخصم : 24.95 ريال"
                                 << "اشتري الآن (224.55)"
                                 << "تم تطبيق الكوبون بنجاح";
        // The discount exceeds the cart, and 249.5 - 100000 would be negative. The total stops at
        // 0.0, while the line still names the coupon's full amount.
        QTest::newRow("larger than the cart") << "FREEALL" << true << "تم تطبيق الكوبون وخصم : 100000 ريال"
                                              << "اشتري الآن (0.0)"
                                              << "تم تطبيق الكوبون بنجاح";
        // A refused coupon leaves the total at 249.5. The server's reason differs for an expired
        // and an unknown code, and each has its own message.
        QTest::newRow("expired") << "OLD2020" << false << ""
                                 << "اشتري الآن (249.5)"
                                 << "انتهت صلاحية الكوبون";
        QTest::newRow("unknown") << "NOPE" << false << ""
                                 << "اشتري الآن (249.5)"
                                 << "الكوبون غير صالح";
    }
    void theTotalAndTheCoupon()
    {
        QFETCH(QString, code);
        QFETCH(bool, applied);
        QFETCH(QString, line);
        QFETCH(QString, label);
        QFETCH(QString, snack);
        newBuyer();
        addToCart({ "1", "2" });
        openCart();
        QCOMPARE(view()->model()->rowCount(), 2);
        QCOMPARE(cartPage()->buyButton()->text(), QStringLiteral("اشتري الآن (249.5)"));
        CouponWidget* coupon = cartPage()->couponWidget();
        QVERIFY(coupon->isVisible());
        QCOMPARE(coupon->applyButton()->text(), QStringLiteral("تطبيق"));

        QTest::keyClicks(coupon->field()->lineEdit(), code);
        click(coupon->applyButton());
        QTRY_VERIFY(snackMessages().contains(snack));
        const Json sent = requestsTo(m_server, "POST", "coupon/checkout");
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(cartPage()->buyButton()->text(), label);
        // The line and the input field take each other's place: exactly one of them is visible
        // after the answer.
        QCOMPARE(coupon->appliedLine()->isVisible(), applied);
        QCOMPARE(coupon->field()->isVisible(), !applied);
        if (applied)
            QCOMPARE(coupon->appliedLine()->text(), line);
        else
            QCOMPARE(coupon->field()->text(), code); // what was typed stays
    }

    void enterInTheCouponFieldAppliesIt()
    {
        newBuyer();
        addToCart({ "5" });
        openCart();
        CouponWidget* coupon = cartPage()->couponWidget();
        QTest::keyClicks(coupon->field()->lineEdit(), QStringLiteral("SAVE50"));
        // Return in the field must do what the apply button does, without a click.
        QTest::keyClick(coupon->field()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(coupon->appliedLine()->isVisible());
        // 75 less 50.
        QCOMPARE(cartPage()->buyButton()->text(), QStringLiteral("اشتري الآن (25)"));
    }

    void removingAnEntry_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("its mark") << "mark";
        QTest::newRow("the Delete key") << "key";
        QTest::newRow("a screen reader's press") << "accessible";
        QTest::newRow("a swipe") << "swipe";
    }
    void removingAnEntry()
    {
        QFETCH(QString, how);
        newBuyer();
        addToCart({ "1", "3" });
        openCart();
        QCOMPARE(view()->model()->rowCount(), 2);
        // Remembered before the removal, because row 0 holds another course afterwards. Reading it
        // from the model also spares the test from assuming an order of the courses.
        const QString first = view()->model()->index(0, 0).data(MyCartItem::idRole).toString();
        if (how == QLatin1String("mark")) {
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, markOf(0).center());
        } else if (how == QLatin1String("key")) {
            // The key acts on the current row, so the view needs the focus and a current index
            // first.
            view()->setFocus();
            view()->setCurrentIndex(view()->model()->index(0, 0));
            QTest::keyClick(view(), Qt::Key_Delete);
        } else if (how == QLatin1String("accessible")) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
            QVERIFY(list);
            QAccessibleInterface* row = list->child(0);
            QVERIFY(row);
            QAccessibleInterface* button = nullptr;
            // The row offers its actions as accessible children. The right one is found by its
            // spoken name, so the test also fails if that name is lost.
            for (int i = 0; i < row->childCount(); ++i)
                if (row->child(i)->text(QAccessible::Name) == QStringLiteral("حذف من السلة"))
                    button = row->child(i);
            QVERIFY(button);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            const QRect row = view()->visualRect(view()->model()->index(0, 0));
            // The drag starts three quarters across the row and goes left by a twentieth of its
            // width in each of ten steps, half the width in total. On a row 800 wide starting at
            // 0, that is from about 600 to about 200.
            const QPoint start(row.center().x() + row.width() / 4, row.center().y());
            QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, start);
            for (int step = 1; step <= 10; ++step) {
                // Built by hand so that the event states the left button as held; a move without
                // it would not be a drag.
                QMouseEvent move(QEvent::MouseMove, QPointF(start.x() - step * row.width() / 20.0, start.y()),
                                 view()->viewport()->mapToGlobal(QPointF(start)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view()->viewport(), &move);
            }
            // Checked before the release: the row must follow the pointer, and a negative offset
            // means it has moved to the left.
            QVERIFY(cartPage()->delegate()->swipeOffset(view()->model()->index(0, 0)) < 0);
            QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {},
                                QPoint(start.x() - row.width() / 2, start.y()));
        }
        QTRY_COMPARE(
            requestsTo(m_server, "DELETE", QString(QStringLiteral("cart/") + first).toStdString()).size(),
            std::size_t(1));
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم حذف الدورة من السلة")));
        QTRY_COMPARE(view()->model()->rowCount(), 1);
        // One row less is not enough; the one that went must be the one acted on, and the server's
        // cart has to agree.
        QVERIFY(view()->model()->index(0, 0).data(MyCartItem::idRole).toString() != first);
        QCOMPARE(serverCart().size(), 1);
    }

    void aShortSwipeRemovesNothing()
    {
        newBuyer();
        addToCart({ "1" });
        openCart();
        const QRect row = view()->visualRect(view()->model()->index(0, 0));
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, row.center());
        // A tenth of the row's width, 80 on a row 800 wide, against the half used in the swipe
        // that removes an entry.
        QMouseEvent move(QEvent::MouseMove, QPointF(row.center().x() - row.width() / 10.0, row.center().y()),
                         view()->viewport()->mapToGlobal(QPointF(row.center())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &move);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {},
                            row.center() - QPoint(row.width() / 10, 0));
        // Compared without polling: the row must be back in its place as soon as the button is
        // released.
        QCOMPARE(cartPage()->delegate()->swipeOffset(view()->model()->index(0, 0)), 0);
        // Leaves time for a request that should not come, as there is nothing to wait for when the
        // swipe is ignored.
        QTest::qWait(50);
        QVERIFY(requestsTo(m_server, "DELETE", "cart/1").empty());
        QCOMPARE(view()->model()->rowCount(), 1);
    }

    void aFailedRemovalKeepsTheRow()
    {
        newBuyer();
        addToCart({ "1", "2" });
        openCart();
        // (Built as an object: a raw string holding a path that ends in "/*" reads as a comment to moc.)
        m_server.setFault(Json { { "method", "DELETE" },
                                 { "path",
                                   "cart/"
                                   "*" },
                                 { "status", 500 },
                                 { "times", 1 } });
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, markOf(0).center());
        // The wildcard in the fault covers both courses, and the test does not assume which of
        // them is in row 0, so the two counts are added and must make one.
        QTRY_COMPARE(requestsTo(m_server, "DELETE", "cart/1").size()
                         + requestsTo(m_server, "DELETE", "cart/2").size(),
                     std::size_t(1));
        QTRY_VERIFY(!snackMessages().isEmpty());
        QTest::qWait(50);
        QCOMPARE(view()->model()->rowCount(), 2);
        // No reload after a refusal.
        QCOMPARE(cartReloads(), std::size_t(0));
    }

    void aCouponCoveringAllCompletesThePurchaseWithoutAPaymentPage()
    {
        newBuyer();
        addToCart({ "1" });
        openCart();
        QTest::keyClicks(cartPage()->couponWidget()->field()->lineEdit(), QStringLiteral("FREEALL"));
        click(cartPage()->couponWidget()->applyButton());
        QTRY_VERIFY(cartPage()->couponWidget()->appliedLine()->isVisible());
        click(cartPage()->buyButton());
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم الاشتراك في الدورات بنجاح")));
        QCOMPARE(nav()->topRoute(), Routes::cart);
        QTRY_COMPARE(cartPage()->list()->shown(), PagedListView::Shown::noItems);
        // The discount must not survive the purchase, or it would be taken off the next cart too.
        QCOMPARE(cubit().couponAmount.toDouble(), 0.0);
        QVERIFY(cartPage()->couponWidget()->isHidden());
        QCOMPARE(cartPage()->buyButton()->text(), QStringLiteral("اشتري الآن (0)"));
        // The purchase leaves a transaction even though no payment page was opened.
        QCOMPARE(transactionsWithStatus("accepted"), 1);
        // The cart is paid: a second checkout has nothing to buy.
        QVERIFY(!await(CartRepo::checkOut()).has_value());
    }

    void payingOnThePaymentPage()
    {
        newBuyer();
        addToCart({ "2", "3" });
        openCart();
        PaymentScreen* page = checkoutToPaymentPage();
        QVERIFY(page);
        QCOMPARE(page->hostText()->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(page->link().toString().startsWith(m_server.root() + QStringLiteral("payments/")));
        // The web view carries nothing of the client: no token, no tenant.
        const std::string path = page->link().path().mid(1).toStdString();
        const Json shown = requestsTo(m_server, "GET", path);
        QCOMPARE(shown.size(), std::size_t(1));
        QVERIFY(!headerOf(shown[0], QStringLiteral("Authorization")));
        QVERIFY(!headerOf(shown[0], QStringLiteral("X-Team")));

        pressOnPage(page, "pay");
        // The press passes through the web view and the server before the route changes, so it
        // gets 30 seconds in place of the macro's usual five.
        QTRY_VERIFY_WITH_TIMEOUT(nav()->topRoute() != Routes::payment, 30000);
        QTRY_VERIFY(snackMessages().contains(payment::outcomeText(payment::Outcome::paid)));
        // The bought course is offered.
        QTRY_COMPARE(nav()->topRoute(), Dialogs::yesOrNoDialog);
        // Declining the offer closes the dialog and shows the cart beneath it, which must be empty
        // by now.
        click(nav()->topContent()->findChild<QAbstractButton*>(QStringLiteral("noButton")));
        QTRY_COMPARE(nav()->topRoute(), Routes::cart);
        QTRY_COMPARE(cartPage()->list()->shown(), PagedListView::Shown::noItems);
        QVERIFY(serverCart().isEmpty());
        QCOMPARE(transactionsWithStatus("accepted"), 1);
        // The return address itself was never loaded.
        QVERIFY(requestsTo(m_server, "GET", "payments/return").empty());
        // The course is the user's now.
        const ApiResponse course = await(Utiles::dio().getData(QStringLiteral("course/2")));
        QVERIFY(course.response);
        // Compared with a JSON boolean, so the number 1 or the text "true" in the reply would not
        // pass.
        QVERIFY(course.response->data["data"]["is_enrolled"] == Json(true));
    }

    void cancellingOrARefusedCardKeepsTheCart_data()
    {
        QTest::addColumn<QString>("button");
        // The outcome is kept as a plain int in the table and turned back into payment::Outcome
        // where the message is looked up.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("recorded"); // the transaction status recorded, "" for none
        // Cancelling leaves no transaction status to look for, while a declined card is recorded
        // as "failed". In neither case may there be an accepted one.
        QTest::newRow("cancel") << "cancel" << int(payment::Outcome::cancelled) << "";
        QTest::newRow("declined card") << "decline" << int(payment::Outcome::refused) << "failed";
    }
    void cancellingOrARefusedCardKeepsTheCart()
    {
        QFETCH(QString, button);
        QFETCH(int, outcome);
        QFETCH(QString, recorded);
        newBuyer();
        addToCart({ "3" });
        openCart();
        PaymentScreen* page = checkoutToPaymentPage();
        QVERIFY(page);
        pressOnPage(page, button.toLatin1().constData());
        QTRY_VERIFY_WITH_TIMEOUT(nav()->topRoute() == Routes::cart, 30000);
        QTRY_VERIFY(snackMessages().contains(payment::outcomeText(payment::Outcome(outcome))));
        QTRY_COMPARE(cartPage()->list()->shown(), PagedListView::Shown::list);
        // The course must still be in the server's cart, not just on the page, so that the user
        // can try again.
        QCOMPARE(serverCart(), QStringList { QStringLiteral("3") });
        QCOMPARE(transactionsWithStatus("accepted"), 0);
        if (!recorded.isEmpty())
            QCOMPARE(transactionsWithStatus(recorded.toLatin1().constData()), 1);
    }

    void closingThePaymentPageByHandReloadsTheCart()
    {
        newBuyer();
        addToCart({ "3" });
        openCart();
        PaymentScreen* page = checkoutToPaymentPage();
        QVERIFY(page);
        // Cleared once the payment page has loaded, so the single reload counted below can come
        // only from closing it.
        m_server.clearRequests();
        nav()->pop();
        QTRY_COMPARE(cartReloads(), std::size_t(1));
        QCOMPARE(nav()->topRoute(), Routes::cart);
        QVERIFY(snackMessages().isEmpty()
                || !snackMessages().contains(payment::outcomeText(payment::Outcome::paid)));
    }

    void checkoutAnswersOfNeitherFormFail_data()
    {
        QTest::addColumn<QString>("fault");
        // A patch changes one value in the server's real reply, while "json" in the third row
        // replaces the reply altogether. The first three rows break its form: paid has to be a
        // boolean, link a text, and data must be there.
        QTest::newRow("paid as text") << R"({"patch":[{"pointer":"/data/paid","value":"yes"}]})";
        QTest::newRow("link as number") << R"({"patch":[{"pointer":"/data/link","value":42}]})";
        QTest::newRow("no data") << R"({"json":{"status":true}})";
        // Well formed, but the address is plain http on a host other than the demo server's, and
        // must be refused.
        QTest::newRow("an http link elsewhere")
            << R"({"patch":[{"pointer":"/data/link","value":"http://pay.example.com/x"}]})";
        // The text contains a closing parenthesis followed by a quote, which would end an ordinary
        // raw string too early. The extra delimiter j prevents that.
        QTest::newRow("a script link")
            << R"j({"patch":[{"pointer":"/data/link","value":"javascript:alert(1)"}]})j";
    }
    void checkoutAnswersOfNeitherFormFail()
    {
        QFETCH(QString, fault);
        newBuyer();
        addToCart({ "3" });
        openCart();
        Json spec = Json::parse(fault.toStdString());
        // The rows describe only what goes wrong; the request it applies to is added here. Limited
        // to one use, the fault does not affect later checkouts.
        spec["method"] = "POST";
        spec["path"] = "cart/checkout";
        spec["times"] = 1;
        m_server.setFault(spec);
        click(cartPage()->buyButton());
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("حدث خطأ أثناء عملية الدفع")));
        QCOMPARE(nav()->topRoute(), Routes::cart);
        // The button must be usable again after the failure, or the user could not repeat the
        // checkout.
        QVERIFY(cartPage()->buyButton()->isEnabled());
    }

    void anEmptyLinkOpensNothing()
    {
        newBuyer();
        addToCart({ "3" });
        openCart();
        // This reply has the right form, with a boolean and a text, but it neither reports a
        // payment nor gives an address to open.
        m_server.setFault(Json::parse(
            R"({"method":"POST","path":"cart/checkout","times":1,"json":{"data":{"paid":false,"link":""}}})"));
        click(cartPage()->buyButton());
        QTRY_COMPARE(requestsTo(m_server, "POST", "cart/checkout").size(), std::size_t(1));
        QTest::qWait(50);
        QCOMPARE(nav()->topRoute(), Routes::cart);
    }

    void aGuestGetsTheSignInSheet()
    {
        newBuyer();
        addToCart({ "3" });
        openCart();
        // The session ended elsewhere while the cart was open.
        Utiles::userToken.clear();
        m_server.clearRequests();
        click(cartPage()->buyButton());
        QTRY_COMPARE(nav()->topRoute(), Dialogs::loginRequiredSheet);
        // The sheet must come from the client's own check of the token: no checkout request may
        // leave first.
        QVERIFY(requestsTo(m_server, "POST", "cart/checkout").empty());
    }

    void theCartTabOfTheLayout()
    {
        newBuyer();
        addToCart({ "4" });
        // The argument 1 picks the layout's second tab. The cart is then part of the layout and
        // not a route of its own, so openCart() and cartPage() do not fit here, and the test goes
        // through cartScreen().
        openWindow(Routes::layout, 1);
        auto* layout = qobject_cast<HomeLayout*>(top());
        QVERIFY(layout);
        QTRY_VERIFY(layout->cartScreen());
        QTRY_COMPARE(layout->cartScreen()->list()->shown(), PagedListView::Shown::list);
        QTRY_COMPARE(layout->cartScreen()->buyButton()->text(), QStringLiteral("اشتري الآن (199.75)"));
        // The same wait as in openCart(): the first load must be over before the log is cleared,
        // or its requests would count as the reload.
        QTRY_VERIFY(cubit().cartController->lastPageIsEmpty() && !cubit().cartController->isFetching());
        m_server.clearRequests();
        // Back on the cart tab later, the cart is loaded again.
        layout->tabController()->animateTo(0);
        layout->tabController()->animateTo(1);
        QTRY_COMPARE(cartReloads(), std::size_t(1));
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }
    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        // The pictures follow one purchase, and the order matters: the empty cart can be shown
        // only before anything is added.
        newBuyer();
        openWindow(Routes::layout, {}, QSize(width, 800));
        nav()->pushNamed(Routes::cart);
        QTRY_COMPARE(cartPage()->list()->shown(), PagedListView::Shown::noItems);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(QStringLiteral("%1/cart-empty-%2.png").arg(dir).arg(width)));
        // The page is closed while courses are added and opened again afterwards, so that it loads
        // the filled cart.
        nav()->pop();
        addToCart({ "1", "2", "4" });
        nav()->pushNamed(Routes::cart);
        QTRY_COMPARE(cartPage()->list()->shown(), PagedListView::Shown::list);
        QTest::qWait(500);
        QVERIFY(m_app->grab().save(QStringLiteral("%1/cart-%2.png").arg(dir).arg(width)));
        QTest::keyClicks(cartPage()->couponWidget()->field()->lineEdit(), QStringLiteral("SAVE50"));
        click(cartPage()->couponWidget()->applyButton());
        QTRY_VERIFY(cartPage()->couponWidget()->appliedLine()->isVisible());
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(QStringLiteral("%1/cart-coupon-%2.png").arg(dir).arg(width)));
        // The coupon is still applied: 150 + 99.5 + 199.75 less 50 leaves 399.25 to pay. With a
        // coupon covering everything there would be no payment page to picture.
        PaymentScreen* page = checkoutToPaymentPage();
        QVERIFY(page);
        QTest::qWait(300);
        QVERIFY(m_app->grab().save(QStringLiteral("%1/payment-%2.png").arg(dir).arg(width)));
    }
};

QTEST_MAIN(TestCart)
#include "tst_cart.moc"
