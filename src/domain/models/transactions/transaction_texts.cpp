/*
 * Turns the raw strings of a transaction into what a screen shows. A status goes through kindOf
 * first, and statusText, listStatusColor and detailsStatusColor then group the resulting Kind each
 * in their own way. Dates go through dateParts, which listDate and detailsDate share, and a text
 * it refuses is shown as it came. Nothing is kept between calls except the compiled date pattern.
 */
#include "domain/models/transactions/transaction_texts.h"

#include "core/themes/app_colors.h"

#include <QDate>
#include <QRegularExpression>

namespace transaction_texts {

namespace {
// One value per status word, even where two share a text, because the groupings differ: accepted
// is green in the list and grey in the details, completed the other way round.
enum class Kind { accepted, success, completed, pending, failed, refunded, cancelled, other };

Kind kindOf(const QString& status)
{
    // Only case is folded; a status with surrounding blanks falls through to other.
    const QString s = status.toLower();
    if (s == QLatin1String("accepted"))
        return Kind::accepted;
    if (s == QLatin1String("success"))
        return Kind::success;
    if (s == QLatin1String("completed"))
        return Kind::completed;
    if (s == QLatin1String("pending"))
        return Kind::pending;
    if (s == QLatin1String("failed"))
        return Kind::failed;
    if (s == QLatin1String("refunded"))
        return Kind::refunded;
    if (s == QLatin1String("cancelled"))
        return Kind::cancelled;
    return Kind::other;
}
} // namespace

QString statusText(const QString& status)
{
    // There is no default label, so a compiler that warns about switches can point out a Kind
    // added later and left out here.
    switch (kindOf(status)) {
    case Kind::accepted:
    case Kind::success:
        return QStringLiteral("مقبولة");
    case Kind::pending:
        return QStringLiteral("قيد المراجعة");
    case Kind::failed:
    case Kind::refunded:
    case Kind::cancelled:
        return QStringLiteral("مرفوضة");
    case Kind::completed:
    case Kind::other:
        break;
    }
    return QString();
}

QColor listStatusColor(const QString& status)
{
    switch (kindOf(status)) {
    case Kind::accepted:
    case Kind::success:
        return AccentColors::statusGreen();
    case Kind::pending:
        return AccentColors::statusOrange();
    case Kind::failed:
    case Kind::refunded:
    case Kind::cancelled:
        return AccentColors::statusRed();
    case Kind::completed:
    case Kind::other:
        break;
    }
    return AppColors::grey();
}

QColor detailsStatusColor(const QString& status)
{
    switch (kindOf(status)) {
    case Kind::success:
    case Kind::completed:
        return AccentColors::statusGreen();
    case Kind::pending:
        return AccentColors::statusOrange();
    case Kind::failed:
    case Kind::cancelled:
        return AccentColors::statusRed();
    case Kind::accepted:
    case Kind::refunded:
    case Kind::other:
        break;
    }
    return AppColors::grey();
}

QColor readableOn(const QColor& color)
{
    // The light grey (240) of an unknown status all but vanishes on a white card.
    return color.lightness() > 200 ? AppColors::greyText() : color;
}

std::optional<DateParts> dateParts(const QString& text)
{
    // A date, then optionally a time (T or a blank between), seconds with a fraction, and a zone.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)?)"
        R"((?:\s*(?:Z|z|[+-]\d{2}(?::?\d{2})?))?\s*$)"));
    // For "2025-03-05T09:05:07Z" the groups give 2025, 3, 5, 9, 5 and 7; the zone is matched but
    // not captured, so it cannot shift the hour.
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    DateParts p;
    p.year = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.day = m.captured(3).toInt();
    p.hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    p.minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The pattern checks digits only, so the ranges are checked here: "2025-02-30" matches but is
    // no calendar day, and a second of 60 is refused too.
    if (!QDate::isValid(p.year, p.month, p.day) || p.hour > 23 || p.minute > 59 || second > 59)
        return std::nullopt;
    return p;
}

QString listDate(const std::optional<QString>& createdAt)
{
    if (!createdAt)
        return QString();
    const std::optional<DateParts> p = dateParts(*createdAt);
    if (!p)
        return *createdAt;
    return QStringLiteral("%1/%2/%3").arg(p->day).arg(p->month).arg(p->year);
}

QString detailsDate(const QString& createdAt)
{
    // A bare date still gets a time: "2025-03-05" gives "5/3/2025 - 0:00".
    const std::optional<DateParts> p = dateParts(createdAt);
    if (!p)
        return createdAt;
    return QStringLiteral("%1/%2/%3 - %4:%5")
        .arg(p->day)
        .arg(p->month)
        .arg(p->year)
        .arg(p->hour)
        .arg(p->minute, 2, 10, QLatin1Char('0'));
}

QString idSlice(const QString& id)
{
    // "abcdefgh" gives "fgh"; "abcde" has nothing from index 5 on and comes back whole.
    const QString slice = id.mid(5, 5);
    return slice.isEmpty() ? id : slice;
}

QString rowReference(const QString& id)
{
    // The slice is isolated left to right, so that a slice of digits and letters keeps its order
    // and the "#" stays on the same side of it in a right-to-left row.
    return QChar(0x2066) + idSlice(id) + QChar(0x2069) + QLatin1Char('#');
}

} // namespace transaction_texts
