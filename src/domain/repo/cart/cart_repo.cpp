/*
 * Sends the cart, coupon and checkout calls and converts their replies. Each operation is one
 * awaited request followed by one reply helper, and where a reply is converted, the BadReply value
 * decides what an unreadable one means: getCart raises, checkOut treats it as a failure,
 * applyCoupon leaves the default.
 */
#include "domain/repo/cart/cart_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<CartModel>> CartRepo::getCart(int page)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::cart, std::move(query));
    co_return reply::record<CartModel>(r, "cart page", BadReply::raise);
}

QCoro::Task<std::optional<ordered_json>> CartRepo::addToCart(QString courseId)
{
    ordered_json body = ordered_json::object();
    body["course"] = courseId.toStdString();
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::cart, std::move(body), { .loading = true });
    co_return reply::body(r);
}

QCoro::Task<std::optional<ordered_json>> CartRepo::deleteToCart(QString courseId)
{
    // The identifier is escaped into one path segment by the path builder.
    const ApiResponse r = co_await Utiles::dio().deleteData(EndPoints::deleteCart(courseId));
    co_return reply::body(r);
}

QCoro::Task<std::optional<Number>> CartRepo::applyCoupon(QString code)
{
    ordered_json body = ordered_json::object();
    body["coupon"] = code.toStdString();
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::couponCheckout, std::move(body), { .loading = true });
    // A reply without "data"."amount" cannot pass as a zero discount, because required refuses a
    // missing number.
    co_return reply::read(r, "coupon answer", [](const ordered_json& answer) {
        return reply::required(json::number(reply::part(answer, "data"), "amount"), "amount");
    });
}

QCoro::Task<std::optional<CheckoutAnswer>> CartRepo::checkOut()
{
    const ApiResponse r
        = co_await Utiles::dio().postData(EndPoints::cartCheckout, nullptr, { .loading = true });
    // The conversion is a named static function, so it can also be run on a body without any
    // request.
    co_return reply::read(r, "checkout answer", &CartRepo::checkoutAnswerOf, BadReply::asFailure);
}

CheckoutAnswer CartRepo::checkoutAnswerOf(const ordered_json& body)
{
    const ordered_json& data = reply::part(body, "data");
    CheckoutAnswer answer;
    // A missing flag counts as unpaid, which makes the link mandatory: {"data": {"link": "x"}}
    // gives paid false and link "x", while {"data": {"paid": true}} leaves link empty.
    answer.paid = json::flag(data, "paid").value_or(false);
    if (!answer.paid)
        answer.link = reply::required(json::text(data, "link"), "link");
    // The message is for the snack only: one of another type is not shown, but does not undo a
    // purchase the server has made.
    answer.message = reply::messageOr(body, QString());
    return answer;
}
