/*
 * Checks from a table of texts how SplashCubit::colorFromSetting reads a colour setting into a
 * 32-bit ARGB number held in a qint64. Unreadable text has to give the fallback colour; the signed
 * 64-bit type keeps values with a full alpha byte positive.
 */
#include "presentation/screens/splash/cubit/splash_cubit.h"

#include <QTest>

class TestAppColor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("argb");
        const qint64 fallback = 0xff016241;
        QTest::newRow("decimal") << QStringLiteral("4278280769") << qint64(0xff016241);
        QTest::newRow("hexadecimal") << QStringLiteral("0xff016241") << qint64(0xff016241);
        QTest::newRow("capital X and digits, blanks around")
            << QStringLiteral(" 0XFF016241 ") << qint64(0xff016241);
        // Differs from the fallback, so it proves that the text is really read.
        QTest::newRow("other colour") << QStringLiteral("0xFF112233") << qint64(0xff112233);
        QTest::newRow("plus sign") << QStringLiteral("+0xff112233") << qint64(0xff112233);
        // In two's complement the low 32 bits of -1 are all ones, which gives 4294967295 and not a
        // negative number.
        QTest::newRow("minus one keeps the low 32 bits") << QStringLiteral("-1") << qint64(0xffffffff);
        QTest::newRow("negative hexadecimal") << QStringLiteral("-0x1") << qint64(0xffffffff);
        // The ninth hex digit is cut off: 0x1ff016241 keeps 0xff016241.
        QTest::newRow("beyond 32 bits") << QStringLiteral("0x1ff016241") << qint64(0xff016241);
        // No alpha is filled in, so the top byte stays 0.
        QTest::newRow("six hex digits: transparent") << QStringLiteral("0x016241") << qint64(0x00016241);
        // A leading zero does not mean octal.
        QTest::newRow("six digits without prefix are decimal") << QStringLiteral("016241") << qint64(16241);
        QTest::newRow("zero") << QStringLiteral("0") << qint64(0);
        QTest::newRow("not a number") << QStringLiteral("abc") << fallback;
        QTest::newRow("hash colour") << QStringLiteral("#016241") << fallback;
        QTest::newRow("empty (also: absent)") << QString() << fallback;
        QTest::newRow("only blanks") << QStringLiteral("   ") << fallback;
        QTest::newRow("prefix without digits") << QStringLiteral("0x") << fallback;
        QTest::newRow("hex digits without prefix") << QStringLiteral("ff016241") << fallback;
        QTest::newRow("blank inside") << QStringLiteral("0xff 016241") << fallback;
        QTest::newRow("two signs") << QStringLiteral("--1") << fallback;
        QTest::newRow("decimal point") << QStringLiteral("4278280769.0") << fallback;
        // Does not fit 64 bits, so nothing is cut to 32 bits as above and the fallback applies.
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << fallback;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, argb);
        QCOMPARE(SplashCubit::colorFromSetting(text), argb);
    }
};

QTEST_GUILESS_MAIN(TestAppColor)
#include "tst_app_color.moc"
