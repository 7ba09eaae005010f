#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/cart/cart_rules.h"
#include "domain/models/courses/course.h"
#include "domain/models/json_read.h"
#include "presentation/screens/cart/cubit/cart_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The signed-in user's cart, for the whole application: the paged entries, the coupon's discount
// and the checkout.
class CartCubit : public Cubit<CartStates>
{
    Q_OBJECT
public:
    explicit CartCubit(QObject* parent = nullptr);

    static CartCubit& get(const QObject* context) { return holders::of<CartCubit>(context); }

    // True from construction and from each initCart until the first page has answered.
    bool isLoading = true;
    // The entries, page by page; made anew by each initCart, owned by the holder.
    PagingController<Course>* cartController = nullptr;
    // The discount of the applied coupon; cleared only by a completed purchase.
    Number couponAmount;

    // Loading, and a new paging controller that starts from page 1.
    void initCart();
    // The courses of one page. A failed call is an empty page (the list ends as an empty cart); a
    // page that cannot be read fails the list, which then offers a retry.
    QCoro::Task<std::vector<Course>> fetchCart(int page);
    // The amount to pay for the loaded entries; 0 until the first page is in.
    Number total() const;
    // False, after the failure snack, when the loaded cart is empty.
    bool validateCheckout();
    // The payment link to open, or "" when there is none (paid at once, refused or failed; the
    // user has been told).
    QCoro::Task<QString> checkOut();
    // True when the server took the coupon; its discount then applies to the total.
    QCoro::Task<bool> applyCoupon(QString code);
    // True when the server removed the entry; the list then starts again from page 1.
    QCoro::Task<bool> deleteFromCart(QString id);

    // Reloads the entries from page 1 (a payment page closed by hand), keeping the discount.
    void refreshCart();
    // A payment page came back with its outcome: the user is told, the cart and the user are
    // reloaded, and a completed purchase clears the discount.
    void paymentEnded(payment::Outcome outcome);

Q_SIGNALS:
    // initCart made a new paging controller: views of the cart show it.
    void cartControllerChanged();
    // A purchase completed (at checkout or on the payment page): lists of the user's own courses
    // reload.
    void purchased();

private:
    // The entries loaded so far, nothing before the first page.
    bool m_firstPageIn = false;
};
