// What the transaction screens show of a transaction: status words and the two colour rules, the
// list and details dates (numbers as written, no zone conversion), and the short id of a row.
#include "core/themes/app_colors.h"
#include "domain/models/transactions/transaction_texts.h"

#include <QTest>

using namespace transaction_texts;

// Covers free functions that turn raw fields into display texts and colours. They take plain
// values, so the rows need neither a transaction nor a window.
class TestTransactionTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list and the details screen colour the same status by different rules, so each row names
    // both results. In these rows an empty status word goes with light grey in the list.
    void statusWordsAndColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("listColor");
        QTest::addColumn<QColor>("detailsColor");
        const QColor green = AccentColors::statusGreen();
        const QColor orange = AccentColors::statusOrange();
        const QColor red = AccentColors::statusRed();
        const QColor lightGrey(240, 240, 240);
        const QColor grey = AppColors::grey();
        // Green in the list but grey in the details: the details rule does not know "accepted",
        // only "success" and "completed" among the good outcomes.
        QTest::newRow("accepted") << "accepted"
                                  << "مقبولة" << green << grey;
        // Letter case does not matter to the status word or to either colour.
        QTest::newRow("Accepted") << "Accepted"
                                  << "مقبولة" << green << grey;
        QTest::newRow("success") << "success"
                                 << "مقبولة" << green << green;
        QTest::newRow("SUCCESS") << "SUCCESS"
                                 << "مقبولة" << green << green;
        // The reverse of "accepted": the details rule paints it green, while the list has no word
        // for it and falls back to light grey.
        QTest::newRow("completed") << "completed"
                                   << "" << lightGrey << green;
        QTest::newRow("pending") << "pending"
                                 << "قيد المراجعة" << orange << orange;
        QTest::newRow("failed") << "failed"
                                << "مرفوضة" << red << red;
        // The list counts a refund as rejected and paints it red; the details rule has no case for
        // it and gives grey.
        QTest::newRow("refunded") << "refunded"
                                  << "مرفوضة" << red << grey;
        QTest::newRow("cancelled") << "Cancelled"
                                   << "مرفوضة" << red << red;
        // Only the spelling with two l's is known, so this one is handled like any unknown status.
        QTest::newRow("canceled (other spelling)") << "canceled"
                                                   << "" << lightGrey << grey;
        QTest::newRow("unknown") << "on-hold"
                                 << "" << lightGrey << grey;
        QTest::newRow("empty") << ""
                               << "" << lightGrey << grey;
        // The status is compared without trimming, so a leading blank makes it unknown.
        QTest::newRow("blank around") << " accepted"
                                      << "" << lightGrey << grey;
    }

    void statusWordsAndColours()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QColor, listColor);
        QFETCH(QColor, detailsColor);
        QCOMPARE(statusText(status), text);
        QCOMPARE(listStatusColor(status), listColor);
        QCOMPARE(detailsStatusColor(status), detailsColor);
    }

    void chipTextsStayReadable()
    {
        // The light grey of an unknown status is too pale for a text on a white card.
        QCOMPARE(readableOn(listStatusColor(QStringLiteral("x"))), AppColors::greyText());
        // The three signal colours must come back unchanged; only the pale fallback is replaced.
        for (const char* status : { "accepted", "pending", "failed" })
            QCOMPARE(readableOn(listStatusColor(QString::fromLatin1(status))),
                     listStatusColor(QString::fromLatin1(status)));
    }

    // Day, month and hour are shown without a leading zero, minutes with two digits:
    // 2025-03-05T09:05 gives "5/3/2025 - 9:05". A text that cannot be read as such a date comes
    // back unchanged from both functions.
    void dates_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("details");
        QTest::newRow("UTC") << "2025-03-05T09:05:00Z"
                             << "5/3/2025"
                             << "5/3/2025 - 9:05";
        QTest::newRow("microseconds") << "2025-03-05T09:05:00.000000Z"
                                      << "5/3/2025"
                                      << "5/3/2025 - 9:05";
        // The numbers as written: no conversion to UTC or to the local zone.
        QTest::newRow("offset") << "2025-12-31T23:59:59+03:00"
                                << "31/12/2025"
                                << "31/12/2025 - 23:59";
        QTest::newRow("no zone") << "2025-01-09T00:00:00"
                                 << "9/1/2025"
                                 << "9/1/2025 - 0:00";
        // A blank in place of the "T" is accepted. 29 February is a real day here because 2024 is
        // a leap year.
        QTest::newRow("blank separator") << "2024-02-29 14:07:33"
                                         << "29/2/2024"
                                         << "29/2/2024 - 14:07";
        QTest::newRow("no seconds") << "2025-10-10T10:10"
                                    << "10/10/2025"
                                    << "10/10/2025 - 10:10";
        // Without a time the details still show one, as midnight.
        QTest::newRow("date only") << "2025-07-01"
                                   << "1/7/2025"
                                   << "1/7/2025 - 0:00";
        QTest::newRow("not a date") << "yesterday"
                                    << "yesterday"
                                    << "yesterday";
        // The numbers are checked against the calendar: February 2025 has 28 days, so the text is
        // shown as it came and not moved on to March.
        QTest::newRow("impossible day") << "2025-02-30T10:00:00Z"
                                        << "2025-02-30T10:00:00Z"
                                        << "2025-02-30T10:00:00Z";
        // The list shows no hour, yet a bad hour makes it fall back to the raw text as well: the
        // date and time are accepted or refused together.
        QTest::newRow("impossible hour") << "2025-02-03T25:00:00Z"
                                         << "2025-02-03T25:00:00Z"
                                         << "2025-02-03T25:00:00Z";
        QTest::newRow("day first") << "05/03/2025"
                                   << "05/03/2025"
                                   << "05/03/2025";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void dates()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, list);
        QFETCH(QString, details);
        QCOMPARE(listDate(createdAt), list);
        QCOMPARE(detailsDate(createdAt), details);
    }

    void aMissingDateIsEmptyInTheList() { QCOMPARE(listDate(std::nullopt), QString()); }

    // The slice is up to five characters starting at the sixth. In "TRX1a2b3c4d0001" the first
    // five, "TRX1a", are skipped and "2b3c4" is taken; "TRX12345" has only "345" left after the
    // skip.
    void idSlices_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("slice");
        QTest::newRow("long") << "TRX1a2b3c4d0001"
                              << "2b3c4";
        QTest::newRow("exactly ten") << "0123456789"
                                     << "56789";
        QTest::newRow("eight") << "TRX12345"
                               << "345";
        QTest::newRow("six") << "TRX123"
                             << "3";
        // No sixth character: the whole id names the transaction.
        QTest::newRow("five") << "TRX12"
                              << "TRX12";
        QTest::newRow("two") << "T1"
                             << "T1";
        QTest::newRow("empty") << ""
                               << "";
        // Counted in characters, not bytes: the sixth letter of the Arabic word is the first one
        // of the slice, followed by four digits.
        QTest::newRow("arabic") << "معاملة12345"
                                << "ة1234";
    }

    void idSlices()
    {
        QFETCH(QString, id);
        QFETCH(QString, slice);
        QCOMPARE(idSlice(id), slice);
        // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the order of the
        // slice intact inside right-to-left text. The "#" stands outside the isolate. An empty id
        // still gives the two marks and the "#".
        QCOMPARE(rowReference(id), QChar(0x2066) + slice + QChar(0x2069) + QLatin1Char('#'));
    }
};

QTEST_GUILESS_MAIN(TestTransactionTexts)
#include "tst_transaction_texts.moc"
