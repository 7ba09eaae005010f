/*
 * Checks the text form of a sealed token and the sealing itself. The unframe and frame tests pass
 * byte arrays straight to the two functions, with the tag saying which method the reader expects.
 * The protect tests make a temporary folder and hand the same path to protect and unprotect. The
 * damage test joins both halves: it unframes a real sealed value, changes the bytes, frames them
 * again and expects unprotect to give nothing.
 */
#include "platform/secrets/token_protector.h"

#include <QTemporaryDir>
#include <QtTest>

// The stored form of a sealed token is the same on every system: a tag naming the method, a colon
// and the sealed bytes in base64. Windows seals with DPAPI under the tag "dpapi"; the framing is
// read and written by the same functions here.
class TstTokenProtector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unframe_data();
    void unframe();
    void frameRoundTrip_data();
    void frameRoundTrip();
    void protectRoundTrip();
    void damagedSealedValuesAreRefused_data();
    void damagedSealedValuesAreRefused();
};

void TstTokenProtector::unframe_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("sealed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("blob");

    const QByteArray dpapi = TokenProtector::dpapiTag;
    const QByteArray gcm = TokenProtector::gcmTag;
    QTest::newRow("DPAPI blob") << dpapi << QByteArray("dpapi:AQIDBA==") << true
                                << QByteArray("\x01\x02\x03\x04");
    QTest::newRow("AES-GCM blob") << gcm << QByteArray("gcm1:c2VhbGVk") << true << QByteArray("sealed");
    QTest::newRow("sealed on Linux, read on Windows")
        << dpapi << QByteArray("gcm1:c2VhbGVk") << false << QByteArray();
    QTest::newRow("sealed on Windows, read on Linux")
        << gcm << QByteArray("dpapi:AQIDBA==") << false << QByteArray();
    QTest::newRow("tag without a colon") << dpapi << QByteArray("dpapiAQIDBA==") << false << QByteArray();
    // The colon must follow the expected tag directly. A bare check that the value starts with
    // "dpapi" would let this row through.
    QTest::newRow("longer tag") << dpapi << QByteArray("dpapi2:AQIDBA==") << false << QByteArray();
    QTest::newRow("tag only") << dpapi << QByteArray("dpapi") << false << QByteArray();
    // A frame with no bytes behind the colon gives nullopt, not an empty array.
    QTest::newRow("nothing sealed") << dpapi << QByteArray("dpapi:") << false << QByteArray();
    // QByteArray::fromBase64 skips characters outside the alphabet by default and would read this
    // as "AQD", so unframe has to refuse the star itself.
    QTest::newRow("not base64") << dpapi << QByteArray("dpapi:AQ*D") << false << QByteArray();
    QTest::newRow("a clear text value") << dpapi << QByteArray("42|plain-token") << false << QByteArray();
    QTest::newRow("empty") << dpapi << QByteArray() << false << QByteArray();
}

void TstTokenProtector::unframe()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, sealed);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, blob);
    const std::optional<QByteArray> got = TokenProtector::unframe(tag, sealed);
    QCOMPARE(got.has_value(), accepted);
    if (accepted)
        QCOMPARE(*got, blob);
}

void TstTokenProtector::frameRoundTrip_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("blob");
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    QTest::newRow("DPAPI, every byte value") << QByteArray(TokenProtector::dpapiTag) << everyByte;
    QTest::newRow("DPAPI, one byte") << QByteArray(TokenProtector::dpapiTag) << QByteArray("\xff");
    // 70000 is 3 * 23333 + 1, so the base64 text has 93336 characters and ends in two padding
    // signs.
    QTest::newRow("AES-GCM, a large blob") << QByteArray(TokenProtector::gcmTag) << QByteArray(70000, '\x5a');
}

void TstTokenProtector::frameRoundTrip()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, blob);
    const QByteArray sealed = TokenProtector::frame(tag, blob);
    QVERIFY(sealed.startsWith(QByteArray(tag + ':')));
    // Printable, so it fits a JSON string of the store.
    for (const char c : sealed)
        QVERIFY2(c > 0x20 && c < 0x7f, sealed.constData());
    QCOMPARE(TokenProtector::unframe(tag, sealed), std::optional<QByteArray>(blob));
}

void TstTokenProtector::protectRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // U+0634 does not exist in Latin-1, so a conversion through Latin-1 on either side would break
    // the round trip.
    const QString token = QStringLiteral("17|Zq8\u0634Token");
    const QByteArray sealed = TokenProtector::protect(token, dir.path());
    QVERIFY(!sealed.isEmpty());
    QVERIFY(!sealed.contains("Token"));
    QCOMPARE(TokenProtector::unprotect(sealed, dir.path()), std::optional<QString>(token));
    // Sealing twice gives two different values of the same token.
    QVERIFY(TokenProtector::protect(token, dir.path()) != sealed);
}

void TstTokenProtector::damagedSealedValuesAreRefused_data()
{
    QTest::addColumn<int>("flippedByte");
    QTest::addColumn<int>("keptBytes");
    // -1 turns that kind of damage off, so each row does either a flip or a cut. The flips hit
    // offsets 0, 14 and 30, so the blob has to be at least 31 bytes long.
    QTest::newRow("a changed nonce") << 0 << -1;
    QTest::newRow("a changed tag") << 14 << -1;
    QTest::newRow("a changed cipher text") << 30 << -1;
    QTest::newRow("cut short") << -1 << 20;
}

void TstTokenProtector::damagedSealedValuesAreRefused()
{
    QFETCH(int, flippedByte);
    QFETCH(int, keptBytes);
    QTemporaryDir dir;
    const QByteArray sealed
        = TokenProtector::protect(QStringLiteral("17|a-token-of-some-length"), dir.path());
    // Taken from the value itself, so the test follows whichever method protect uses on this
    // system.
    const QByteArray tag = sealed.left(sealed.indexOf(':'));
    QByteArray blob = *TokenProtector::unframe(tag, sealed);
    if (flippedByte >= 0)
        blob[flippedByte] = char(blob.at(flippedByte) ^ 0x01);
    if (keptBytes >= 0)
        blob.truncate(keptBytes);
    // The damaged bytes sit in a well-formed frame again, so the refusal has to come from opening
    // the blob and not from the tag or the base64 check.
    QCOMPARE(TokenProtector::unprotect(TokenProtector::frame(tag, blob), dir.path()), std::nullopt);
}

QTEST_GUILESS_MAIN(TstTokenProtector)
#include "tst_token_protector.moc"
