/*
 * Works out the amounts and texts of the cart, then judges the addresses a payment passes through.
 * A link is checked before it is opened, and returnOf compares later addresses with the API's own
 * origin and the path built by returnAddress. The outcome it finds is what outcomeText puts into
 * words. Nothing here keeps state.
 */
#include "domain/models/cart/cart_rules.h"

#include <QHostAddress>
#include <QUrlQuery>

#include <cmath>
#include <cstdint>

namespace cart {

Number total(const std::vector<Course>& entries, const Number& couponAmount)
{
    // Both sums run side by side, because a decimal may turn up only at the last entry.
    bool integer = couponAmount.isInteger();
    std::int64_t whole = 0;
    double decimal = 0;
    for (const Course& c : entries) {
        if (!c.price)
            continue;
        integer = integer && c.price->isInteger();
        // Decimal prices are left out here, so this sum is complete only while the integer flag
        // holds.
        whole += c.price->isInteger() ? c.price->toInt() : 0;
        decimal += c.price->toDouble();
    }
    if (integer) {
        const std::int64_t left = whole - couponAmount.toInt();
        return Number(left > 0 ? left : std::int64_t(0));
    }
    // Prices 100 and 50.75 less a discount of 20 give 130.75; the rounding also removes binary
    // residue, so 0.1 + 0.2 gives 0.3.
    const double left = std::round((decimal - couponAmount.toDouble()) * 100) / 100;
    return Number(left > 0 ? left : 0.0);
}

QString buyLabel(const Number& total)
{
    return QStringLiteral("اشتري الآن (") + total.toText() + u')';
}

QString couponLine(const Number& amount)
{
    return QStringLiteral("تم تطبيق الكوبون وخصم : ") + amount.toText() + QStringLiteral(" ريال");
}

} // namespace cart

namespace payment {

namespace {
bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Text that is not an IP address gives a null address, so no name but localhost passes,
    // whatever it resolves to.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}
} // namespace

bool isAllowedLink(const QUrl& link)
{
    // Text before an @ can make a link look as if it led to another host, so user info is refused.
    if (!link.isValid() || link.host().isEmpty() || !link.userInfo().isEmpty())
        return false;
    const QString scheme = link.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(link.host()));
}

QUrl returnAddress(const QUrl& apiBase)
{
    QUrl address;
    address.setScheme(apiBase.scheme());
    address.setHost(apiBase.host());
    address.setPort(apiBase.port());
    address.setPath(QStringLiteral("/payments/return"));
    return address;
}

std::optional<Return> returnOf(const QUrl& url, const QUrl& apiBase)
{
    // Without the empty host test, a base with no host could match an address that has none
    // either. The path must match exactly, so a trailing slash is not accepted.
    if (!url.isValid() || apiBase.host().isEmpty() || !sameOrigin(url, apiBase)
        || url.path() != returnAddress(apiBase).path())
        return std::nullopt;
    const QUrlQuery query(url);
    const QString status
        = query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).trimmed().toLower();
    // A missing or unfamiliar status leaves the outcome unknown but still returns a value, so the
    // caller learns that the payment page has ended.
    Return r;
    if (status == QLatin1String("paid") || status == QLatin1String("success"))
        r.outcome = Outcome::paid;
    else if (status == QLatin1String("failed") || status == QLatin1String("refused"))
        r.outcome = Outcome::refused;
    else if (status == QLatin1String("cancelled") || status == QLatin1String("canceled"))
        r.outcome = Outcome::cancelled;
    r.courseId = query.queryItemValue(QStringLiteral("course"), QUrl::FullyDecoded);
    r.transactionId = query.queryItemValue(QStringLiteral("transaction"), QUrl::FullyDecoded);
    return r;
}

QString outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::paid:
        return QStringLiteral("تم الدفع بنجاح وأضيفت الدورات إلى دوراتك");
    case Outcome::refused:
        return QStringLiteral("تم رفض عملية الدفع ولم يخصم أي مبلغ");
    case Outcome::cancelled:
        return QStringLiteral("تم إلغاء عملية الدفع وبقيت الدورات في السلة");
    case Outcome::unknown:
        break;
    }
    // Claims neither success nor failure, and sends the user to the transactions instead.
    return QStringLiteral("انتهت صفحة الدفع، تحقق من حالة الطلب في المعاملات المالية");
}

} // namespace payment
