/*
 * Checks the text builders of the crash reports against expected strings and, for times, against
 * Qt's calendar. Four of the five tests let a builder write into a GuardedBuffer of the capacity
 * its constant gives, compare as many characters as the returned length says, and check that the
 * bytes behind it are untouched. Times take two steps: utcTime splits the seconds, then a
 * formatter writes the text. The folder prefix works on QString and needs no buffer.
 */
#include "platform/crash/crash_report_text.h"
#include "platform/crash/crash_reporter.h"

#include <QDateTime>
#include <QtTest>

#include <cstring>

// The crash path formats its texts into fixed buffers without the C library's formatting. The
// same functions write the reports of a Windows exception and of a Linux signal.
namespace {
// A buffer of `size` bytes followed by guard bytes that must stay untouched.
struct GuardedBuffer
{
    static constexpr char guard = '\x7e';
    // Both initialisers use the parameter size, not the member, so it does not matter that bytes
    // is initialised first.
    explicit GuardedBuffer(std::size_t size) : bytes(size + 16, guard), size(size) { }
    char* data() { return bytes.data(); }
    // From position size onward the array holds just the 16 guard bytes, so one changed byte there
    // shows a write past the end.
    bool guardIntact() const { return bytes.mid(qsizetype(size)) == QByteArray(16, guard); }
    QByteArray bytes;
    std::size_t size;
};

// QVERIFY cannot be used here because it returns without a value. An overrun is reported as a text
// that no time can equal, which fails the caller's QCOMPARE.
QString format(long long seconds, bool compact)
{
    GuardedBuffer out(CrashReportText::timeCapacity);
    const std::size_t n = CrashReportText::formatTime(out.data(), CrashReportText::utcTime(seconds), compact);
    return out.guardIntact() ? QString::fromLatin1(out.data(), qsizetype(n)) : QStringLiteral("overrun");
}
} // namespace

class TstCrashReportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utcTime_data();
    void utcTime();
    void fileName_data();
    void fileName();
    void numbers_data();
    void numbers();
    void cause_data();
    void cause();
    void windowsFolderPrefix_data();
    void windowsFolderPrefix();
};

void TstCrashReportText::utcTime_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("the epoch") << qint64(0);
    // This is 1969-12-31T23:59:59. Plain integer division would put -1 on day 0 with a remainder
    // of -1, so the day has to be rounded down.
    QTest::newRow("a second before it") << qint64(-1);
    QTest::newRow("a leap day") << qint64(951782400); // 2000-02-29
    QTest::newRow("the day after a leap day") << qint64(951868800);
    // The next second is already March 1, since 2100 is not divisible by 400 as 2000 is.
    QTest::newRow("a century without a leap day") << qint64(4107542399); // 2100-02-28T23:59:59
    QTest::newRow("an ordinary afternoon") << qint64(1773483302);
    QTest::newRow("the last second of 9999") << qint64(253402300799);
    QTest::newRow("the end of a 32-bit time") << qint64(2147483647);
}

// The civil time matches Qt's own calendar for the same instant.
void TstCrashReportText::utcTime()
{
    QFETCH(qint64, seconds);
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    QCOMPARE(format(seconds, false), expected.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    QCOMPARE(format(seconds, true), expected.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
}

// Attempt 0 leaves the name as the bare time; a higher attempt adds a dash and its number before
// the extension.
void TstCrashReportText::fileName_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("name");
    QTest::newRow("first attempt") << qint64(1773483302) << 0 << QStringLiteral("20260314T101502Z.txt");
    QTest::newRow("the name was taken once")
        << qint64(1773483302) << 1 << QStringLiteral("20260314T101502Z-1.txt");
    QTest::newRow("the last attempt") << qint64(1773483302) << 9 << QStringLiteral("20260314T101502Z-9.txt");
    // This makes 31 characters: 16 for the time, a dash, ten digits and the extension of four.
    QTest::newRow("the longest name")
        << qint64(253402300799) << 2147483647 << QStringLiteral("99991231T235959Z-2147483647.txt");
}

void TstCrashReportText::fileName()
{
    QFETCH(qint64, seconds);
    QFETCH(int, attempt);
    QFETCH(QString, name);
    GuardedBuffer out(CrashReportText::fileNameCapacity);
    const std::size_t n = CrashReportText::fileName(out.data(), CrashReportText::utcTime(seconds), attempt);
    QVERIFY(out.guardIntact());
    QCOMPARE(QString::fromLatin1(out.data(), qsizetype(n)), name);
}

// The width is a minimum for the decimal text: 7 with width 2 gives 07, while 2026 keeps its four
// digits. Hex takes no width and has no leading zeros.
void TstCrashReportText::numbers_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::newRow("zero") << quint64(0) << 1 << QStringLiteral("0") << QStringLiteral("0x0");
    QTest::newRow("padded") << quint64(7) << 2 << QStringLiteral("07") << QStringLiteral("0x7");
    QTest::newRow("wider than the padding")
        << quint64(2026) << 2 << QStringLiteral("2026") << QStringLiteral("0x7ea");
    QTest::newRow("access violation code")
        << quint64(0xc0000005) << 1 << QStringLiteral("3221225477") << QStringLiteral("0xc0000005");
    QTest::newRow("largest") << quint64(~0ull) << 1 << QStringLiteral("18446744073709551615")
                             << QStringLiteral("0xffffffffffffffff");
}

void TstCrashReportText::numbers()
{
    QFETCH(quint64, value);
    QFETCH(int, width);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);
    GuardedBuffer out(CrashReportText::numberCapacity);
    std::size_t n = CrashReportText::formatNumber(out.data(), value, width);
    QCOMPARE(QString::fromLatin1(out.data(), qsizetype(n)), decimal);
    // The hex text overwrites the decimal one, so only the returned length tells where it ends.
    // The guard check below covers both writes.
    n = CrashReportText::formatHex(out.data(), value);
    QCOMPARE(QString::fromLatin1(out.data(), qsizetype(n)), hex);
    QVERIFY(out.guardIntact());
}

void TstCrashReportText::cause_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<quint64>("code");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<quintptr>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("Windows access violation")
        << QStringLiteral("exception") << quint64(0xc0000005) << QByteArray() << quintptr(0x7ff6a1b2c3d4)
        << QStringLiteral("exception: code 0xc0000005 at 0x7ff6a1b2c3d4");
    // A null address leaves out the "at" part, while a code of 0 is still printed.
    QTest::newRow("Windows exception without a record")
        << QStringLiteral("exception") << quint64(0) << QByteArray() << quintptr(0)
        << QStringLiteral("exception: code 0x0");
    QTest::newRow("Windows abort") << QStringLiteral("signal") << quint64(22) << QByteArray("SIGABRT")
                                   << quintptr(0) << QStringLiteral("signal: 22 SIGABRT");
    QTest::newRow("segmentation fault at an address")
        << QStringLiteral("signal") << quint64(11) << QByteArray("SIGSEGV") << quintptr(0x10)
        << QStringLiteral("signal: 11 SIGSEGV at 0x10");
    // The 40-character name is cut to 32, which gives 64 characters in all with the largest
    // address. The sixteen f digits need a 64-bit quintptr.
    QTest::newRow("a name cut at 32 characters")
        << QStringLiteral("signal") << quint64(6) << QByteArray(40, 'X') << ~quintptr(0)
        << QStringLiteral("signal: 6 ") + QString(32, u'X') + QStringLiteral(" at 0xffffffffffffffff");
}

void TstCrashReportText::cause()
{
    QFETCH(QString, kind);
    QFETCH(quint64, code);
    QFETCH(QByteArray, name);
    QFETCH(quintptr, address);
    QFETCH(QString, text);
    GuardedBuffer out(CrashReportText::causeCapacity);
    // The address is only a number to print. A row such as 0x10 would fault if a builder read
    // through the pointer.
    const void* at = reinterpret_cast<const void*>(address);
    const std::size_t n = kind == QStringLiteral("exception")
        ? CrashReportText::exceptionCause(out.data(), code, at)
        : CrashReportText::signalCause(out.data(), int(code), name.constData(), at);
    QVERIFY(out.guardIntact());
    QCOMPARE(QString::fromLatin1(out.data(), qsizetype(n)), text);
}

// Slashes become backslashes, and a separator is added at the end unless one is there, so a file
// name can follow directly.
void TstCrashReportText::windowsFolderPrefix_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("as Qt gives it") << QStringLiteral("C:/Users/Sara/AppData/Roaming/Darvel/crash-reports")
                                    << QStringLiteral(
                                           R"(C:\Users\Sara\AppData\Roaming\Darvel\crash-reports\)");
    QTest::newRow("Arabic user name")
        << QStringLiteral("C:/Users/سارة/crash-reports") << QStringLiteral(R"(C:\Users\سارة\crash-reports\)");
    QTest::newRow("a trailing separator already")
        << QStringLiteral(R"(D:\reports\)") << QStringLiteral(R"(D:\reports\)");
    // The crash path joins names to it in a buffer of 1024 UTF-16 units, the terminator included.
    const QString longest = QStringLiteral("C:/") + QString(1019, u'a');
    // The 3 + 1019 characters and the added backslash make 1023. One more folder character would
    // make 1024, and the next row expects an empty result for it.
    QTest::newRow("the longest that fits") << longest << QString(longest).replace(u'/', u'\\') + u'\\';
    QTest::newRow("too long: no reports") << longest + u'a' << QString();
}

void TstCrashReportText::windowsFolderPrefix()
{
    QFETCH(QString, folder);
    QFETCH(QString, prefix);
    QCOMPARE(CrashReporter::windowsFolderPrefix(folder), prefix);
}

QTEST_GUILESS_MAIN(TstCrashReportText)
#include "tst_crash_report_text.moc"
