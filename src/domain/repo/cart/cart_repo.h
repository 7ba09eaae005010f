#pragma once

#include "domain/models/cart/cart_model.h"
#include "domain/models/json_read.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the server answered to a checkout: either the purchase is complete ("paid") or the user
// pays on the page at `link` (an empty link opens nothing).
struct CheckoutAnswer
{
    bool paid = false;
    QString link;
    QString message;
};

// The signed-in user's cart on the server. Failed calls have already been shown by the HTTP
// service; these operations yield nothing for them.
class CartRepo
{
public:
    // GET "cart" with the page number. A page that arrived but cannot be read throws
    // JsonTypeError, so that the list shows its error view with a retry.
    static QCoro::Task<std::optional<CartModel>> getCart(int page);
    // POST "cart" {"course": id} under the loading overlay: the reply's body.
    static QCoro::Task<std::optional<ordered_json>> addToCart(QString courseId);
    // DELETE "cart/{id}" under the loading overlay: the reply's body.
    static QCoro::Task<std::optional<ordered_json>> deleteToCart(QString courseId);
    // POST "coupon/checkout" {"coupon": code as typed} under the loading overlay: the discount
    // under "data"."amount".
    static QCoro::Task<std::optional<Number>> applyCoupon(QString code);
    // POST "cart/checkout" under the loading overlay. An answer of neither form ("paid" that is
    // not a flag, or no text "link" when not paid) is a failed checkout, told by the caller.
    static QCoro::Task<std::optional<CheckoutAnswer>> checkOut();

    // The checkout answer read from a reply body; throws JsonTypeError for one of neither form.
    static CheckoutAnswer checkoutAnswerOf(const ordered_json& body);
};
