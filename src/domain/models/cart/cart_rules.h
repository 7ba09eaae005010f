#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/json_read.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

// What the cart shows and how a purchase ends, worked out without a view.
namespace cart {

// The amount the buy button offers: the prices of the loaded entries (a missing price counts as
// nothing) less the coupon's discount. It stays an integer while every price and the discount are
// integers, and is a decimal (rounded to the cent) once a decimal enters the sum. A discount
// larger than the loaded prices (entries removed after the coupon was applied) gives 0, never a
// negative amount.
Number total(const std::vector<Course>& entries, const Number& couponAmount);

// "اشتري الآن (150.5)".
QString buyLabel(const Number& total);
// The line that replaces the coupon box once a coupon took effect.
QString couponLine(const Number& amount);

} // namespace cart

// The online payment page that a checkout links to, and the academy's return address that ends it.
//
// The academy's payment page, once the payment has ended, sends the browser to
//     <scheme>://<host>[:<port>]/payments/return?status=<paid|failed|cancelled>[&course=<id>][&transaction=<id>]
// on the host of the academy's API. The payment page of the client watches its web view for that
// address and closes itself with the outcome; the address itself is never loaded.
namespace payment {

// A link the payment page may open: https, or http to this machine only (a local test server); a
// host, and no user name or password in it.
bool isAllowedLink(const QUrl& link);

enum class Outcome { paid, refused, cancelled, unknown };

struct Return
{
    Outcome outcome = Outcome::unknown;
    QString courseId; // the first course bought, "" when the address gives none
    QString transactionId;
};

// The return address of the academy whose API answers at `apiBase`.
QUrl returnAddress(const QUrl& apiBase);
// The outcome `url` carries when it is the academy's return address, nothing otherwise.
std::optional<Return> returnOf(const QUrl& url, const QUrl& apiBase);
// What the snack says of an outcome.
QString outcomeText(Outcome outcome);

} // namespace payment
