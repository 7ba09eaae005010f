#pragma once

#include <QColor>
#include <QString>

#include <optional>

// What the transaction screens show of a transaction, with no widget in sight: the status's words
// and colours, the dates and the short id of a list row.
namespace transaction_texts {

// The words for a status, compared without regard to case: "مقبولة" (accepted, success), "قيد
// المراجعة" (pending), "مرفوضة" (failed, refunded, cancelled); "" for anything else, "completed"
// included.
QString statusText(const QString& status);
// The status's colour in a list row: green for accepted and success, orange for pending, red for
// failed, refunded and cancelled, light grey for anything else.
QColor listStatusColor(const QString& status);
// The status's colour on the details page, which colours a few statuses otherwise: green for
// success and completed, orange for pending, red for failed and cancelled, the palette's grey for
// anything else (accepted and refunded included).
QColor detailsStatusColor(const QString& status);
// A colour that a text can be read in over a light card: `color`, or the grey of secondary texts
// when `color` is too light to read (the light grey of an unknown status).
QColor readableOn(const QColor& color);

// The numbers of an ISO 8601 date-time as they are written (no conversion between time zones).
struct DateParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};
// Nothing when `text` is not a valid date (with an optional time, fraction and zone).
std::optional<DateParts> dateParts(const QString& text);
// day/month/year (5/3/2025); a text that is not a date-time is given back unchanged, nothing gives "".
QString listDate(const std::optional<QString>& createdAt);
// day/month/year - hour:minute with the minute on two digits (5/3/2025 - 9:05); a text that is not a
// date-time is given back unchanged.
QString detailsDate(const QString& createdAt);

// The short id of a list row: characters 6 to 10 of the id (what there is of them for a shorter id),
// or the whole id when it has no sixth character, so that a short id still names its transaction.
QString idSlice(const QString& id);
// The row's reference as it is shown: the short id (isolated left to right) followed by "#".
QString rowReference(const QString& id);

} // namespace transaction_texts
