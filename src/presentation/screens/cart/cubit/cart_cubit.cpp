/*
 * Holds the cart's state and runs its server requests: loading pages, applying a coupon, deleting
 * and checking out. initCart creates the paging controller, which calls fetchCart for its pages;
 * isLoading and m_firstPageIn then tell whether the total can be trusted. Deletions and purchases
 * do not edit the list but refresh the controller. Each request takes a guard before it waits and
 * touches no member afterwards unless the guard still holds.
 */
#include "presentation/screens/cart/cubit/cart_cubit.h"

#include "core/routes/navigator.h"
#include "core/utils/feedback.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "domain/repo/cart/cart_repo.h"
#include "domain/repo/read_reply.h"
#include "presentation/layout/cubit/home_layout_cubit.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCart, "academy.cart")

namespace {
const QString kPaymentFailed = QStringLiteral("حدث خطأ أثناء عملية الدفع");
} // namespace

CartCubit::CartCubit(QObject* parent) : Cubit(std::make_shared<CartInitial>(), parent) { }

void CartCubit::initCart()
{
    isLoading = true;
    // Until a page arrives, total gives 0 and validateCheckout cannot call the cart empty.
    m_firstPageIn = false;
    // emit is called here as a function that takes a state; Qt signals are sent with Q_EMIT.
    emit(std::make_shared<CartLoading>());
    // A view may still be painting the old list: it goes once the event loop is back.
    if (cartController)
        cartController->deleteLater();
    cartController = new PagingController<Course>([this](int page) { return fetchCart(page); }, this);
    Q_EMIT cartControllerChanged();
}

QCoro::Task<std::vector<Course>> CartCubit::fetchCart(int page)
{
    // A guest has no cart on the server.
    if (Utiles::userToken.isEmpty()) {
        isLoading = false;
        // A guest's cart counts as loaded, so checkout can refuse it as empty.
        m_firstPageIn = true;
        emit(std::make_shared<CartLoaded>());
        co_return std::vector<Course> {};
    }
    const HolderGuard alive = guard();
    std::optional<CartModel> model;
    try {
        model = co_await CartRepo::getCart(page);
    } catch (const JsonTypeError&) {
        if (alive) {
            isLoading = false;
            emit(std::make_shared<CartError>());
        }
        // The error state is published first, then the exception goes on to whoever awaits this
        // page.
        throw;
    }
    if (!alive)
        co_return std::vector<Course> {};
    isLoading = false;
    // No model means the request failed: m_firstPageIn keeps its value, so a failed first load is
    // not taken for an empty cart.
    if (!model) {
        emit(std::make_shared<CartError>());
        co_return std::vector<Course> {};
    }
    m_firstPageIn = true;
    emit(std::make_shared<CartLoaded>());
    co_return model->data.value_or(std::vector<Course> {});
}

Number CartCubit::total() const
{
    // The sum covers the items the controller holds so far, and is 0 before the first page is in.
    if (isLoading || !cartController || !m_firstPageIn)
        return Number(std::int64_t(0));
    return cart::total(cartController->items(), couponAmount);
}

bool CartCubit::validateCheckout()
{
    // Only a cart known to be empty is refused; one that has not loaded yet passes.
    if (cartController && m_firstPageIn && cartController->items().empty()) {
        Utiles::navigatorKey().snack(SnakState::failed, QStringLiteral("يجب اضافة مقررات للسلة اولا"));
        return false;
    }
    return true;
}

// Gives the link of the payment page to open. An empty string means there is none to open, be it
// after a refusal, a failure or a purchase already completed.
QCoro::Task<QString> CartCubit::checkOut()
{
    if (!validateCheckout())
        co_return QString();
    const HolderGuard alive = guard();
    const std::optional<CheckoutAnswer> answer = co_await CartRepo::checkOut();
    if (!alive)
        co_return QString();
    if (!answer) {
        Utiles::navigatorKey().snack(SnakState::failed, kPaymentFailed);
        co_return QString();
    }
    if (answer->paid) {
        Utiles::navigatorKey().snack(
            SnakState::success,
            answer->message.isEmpty() ? QStringLiteral("تم الاشتراك في الدورات بنجاح") : answer->message);
        // The coupon is spent with the purchase and must not lower the next cart's total.
        couponAmount = Number();
        refreshCart();
        Q_EMIT purchased();
        AppHolders::get<HomeLayoutCubit>().getUserData();
        co_return QString();
    }
    if (!answer->link.isEmpty() && !payment::isAllowedLink(QUrl(answer->link))) {
        // Only a secure page (or one on this machine) takes a payment.
        qCWarning(lcCart) << "checkout gave a payment link that is not https; not opened";
        Utiles::navigatorKey().snack(SnakState::failed, kPaymentFailed);
        co_return QString();
    }
    co_return answer->link;
}

QCoro::Task<bool> CartCubit::applyCoupon(QString code)
{
    const HolderGuard alive = guard();
    const std::optional<Number> amount = co_await CartRepo::applyCoupon(std::move(code));
    if (!alive || !amount)
        co_return false;
    Utiles::navigatorKey().snack(SnakState::success, QStringLiteral("تم تطبيق الكوبون بنجاح"));
    // Stored before the state is published, so listeners that read couponAmount see the new value.
    couponAmount = *amount;
    emit(std::make_shared<ApplyCouponState>());
    co_return true;
}

QCoro::Task<bool> CartCubit::deleteFromCart(QString id)
{
    const HolderGuard alive = guard();
    const std::optional<ordered_json> body = co_await CartRepo::deleteToCart(std::move(id));
    if (!alive || !body)
        co_return false;
    Utiles::navigatorKey().snack(SnakState::success,
                                 reply::messageOr(*body, QStringLiteral("تم الحذف من السلة")));
    refreshCart();
    emit(std::make_shared<DeleteFromCartState>());
    co_return true;
}

// Keeps the controller and both loading flags, unlike initCart, which replaces the controller and
// resets them.
void CartCubit::refreshCart()
{
    if (cartController)
        cartController->refresh();
}

void CartCubit::paymentEnded(payment::Outcome outcome)
{
    Utiles::navigatorKey().snack(outcome == payment::Outcome::paid ? SnakState::success : SnakState::failed,
                                 payment::outcomeText(outcome));
    // Only a paid outcome clears the coupon and reports a purchase; after any other the coupon
    // stays for another try. The cart and user data are reloaded either way.
    if (outcome == payment::Outcome::paid) {
        couponAmount = Number();
        Q_EMIT purchased();
    }
    refreshCart();
    AppHolders::get<HomeLayoutCubit>().getUserData();
}
