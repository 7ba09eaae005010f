/*
 * Checks update signatures end to end: a shell script makes real keys and signatures, and
 * UpdateSignature::verifyFile has to accept or refuse them with the right Result. initTestCase
 * runs first and fills the members with two key pairs, a package and its signature, which the
 * verification and enclosure tests then read. The last two tests turn to
 * AppConfiguration::updatePublicKey and check which key a feed address selects and that the demo
 * key matches the key file under server/keys.
 */
#include "configration.h"
#include "platform/updater/update_signature.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using UpdateSignature::Result;
// Lets Result be stored in a QVariant, which the "expected" column and QFETCH need.
Q_DECLARE_METATYPE(UpdateSignature::Result)

namespace {
// ACADEMY_SOURCE_DIR has to be a string literal, because it is joined to the path at compile time.
const QString kScript = QStringLiteral(ACADEMY_SOURCE_DIR "/scripts/sign-update.sh");

// Runs scripts/sign-update.sh, the tool a release is signed with; yields its output lines.
QStringList signTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("bash"), QStringList { kScript } + arguments);
    // waitForFinished is also false when bash can't start or runs past 30 seconds. Every failure
    // gives an empty list, so callers check the line count before they call first().
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning() << "sign-update.sh failed:" << tool.readAllStandardError();
        return {};
    }
    // Skipping empty parts drops the piece after the final newline, so one printed line gives a
    // list of size 1.
    return QString::fromLatin1(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// A failed QVERIFY returns from this helper only; the test is marked as failed but the caller runs
// on. The file is flushed and closed when QFile goes out of scope, before the script reads it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// Ed25519 signatures of update packages, made by the release signing script and checked the way
// the downloader checks them.
class TstUpdateSignature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void verifyFile_data();
    void verifyFile();
    void enclosureLineOfTheScript();
    void trustedKeyFollowsTheFeed_data();
    void trustedKeyFollowsTheFeed();
    void demoKeyIsTheServersKey();

private:
    QTemporaryDir m_dir;
    // Path of the private key file, not the key itself; the public keys and the signature below
    // are held as base64 text.
    QString m_key;
    QString m_publicKey;
    QString m_otherPublicKey;
    QString m_package;
    QString m_signature;
};

void TstUpdateSignature::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_key = m_dir.filePath(QStringLiteral("release.pem"));
    const QStringList made = signTool({ QStringLiteral("keygen"), m_key });
    QCOMPARE(made.size(), 1);
    m_publicKey = made.first();
    // An Ed25519 public key is 32 bytes, which base64 writes as 44 characters.
    QCOMPARE(QByteArray::fromBase64(m_publicKey.toLatin1()).size(), 32);
    // The private key is for its owner only.
    QCOMPARE(QFile::permissions(m_key) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // keygen never replaces a key.
    QVERIFY(signTool({ QStringLiteral("keygen"), m_key }).isEmpty());

    const QStringList other
        = signTool({ QStringLiteral("keygen"), m_dir.filePath(QStringLiteral("other.pem")) });
    QCOMPARE(other.size(), 1);
    m_otherPublicKey = other.first();

    m_package = m_dir.filePath(QStringLiteral("DarvelAcademy-1.1.0.deb"));
    QByteArray bytes;
    // The pattern repeats every 251 bytes. The size matters elsewhere: the enclosure test expects
    // length 300000, and the "flip" case changes offset 150000.
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(i * 7 % 251));
    writeFile(m_package, bytes);
    // Signing prints two lines, the bare signature and then the enclosure element.
    const QStringList signed_ = signTool({ QStringLiteral("sign"), m_key, m_package });
    QCOMPARE(signed_.size(), 2);
    m_signature = signed_.first();
}

// The rows name keys and signatures by placeholders such as {sig} and {other}, which verifyFile
// replaces with the values made in initTestCase.
void TstUpdateSignature::verifyFile_data()
{
    QTest::addColumn<QByteArray>("change"); // "": the file as signed
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Result>("expected");

    QTest::newRow("as signed") << QByteArray() << "{sig}"
                               << "{key}" << Result::valid;
    QTest::newRow("one byte changed") << QByteArray("flip") << "{sig}"
                                      << "{key}" << Result::mismatch;
    QTest::newRow("cut short") << QByteArray("truncate") << "{sig}"
                               << "{key}" << Result::mismatch;
    QTest::newRow("signed by another key") << QByteArray() << "{sig}"
                                           << "{other}" << Result::mismatch;
    QTest::newRow("no signature") << QByteArray() << ""
                                  << "{key}" << Result::missing;
    QTest::newRow("signature not base64") << QByteArray() << "not*base64!"
                                          << "{key}" << Result::malformed;
    // Twelve base64 characters without padding hold 9 bytes, while an Ed25519 signature has 64, so
    // this decodes but can't be a signature.
    QTest::newRow("signature of the wrong length") << QByteArray() << "c2lnbmF0dXJl"
                                                   << "{key}" << Result::malformed;
    QTest::newRow("no key in this build") << QByteArray() << "{sig}"
                                          << "" << Result::noKey;
    // Four characters hold 3 bytes instead of 32. A key of unusable length is reported as noKey,
    // not as a malformed signature.
    QTest::newRow("key of the wrong length") << QByteArray() << "{sig}"
                                             << "a2V5" << Result::noKey;
    QTest::newRow("no file") << QByteArray("delete") << "{sig}"
                             << "{key}" << Result::unreadable;
}

void TstUpdateSignature::verifyFile()
{
    QFETCH(QByteArray, change);
    QFETCH(QString, signature);
    QFETCH(QString, key);
    QFETCH(Result, expected);

    const QString path = m_dir.filePath(QStringLiteral("copy.deb"));
    // QFile::copy doesn't overwrite, so the copy left by the previous row has to go first. The
    // result is ignored because there may be none, as on the first row.
    QFile::remove(path);
    QVERIFY(QFile::copy(m_package, path));
    QFile file(path);
    if (change == "flip") {
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(150000);
        char byte = 0;
        file.getChar(&byte);
        // Reading moved the position on by one, so seek back to overwrite the same byte. XOR with
        // 1 always changes it: here 150000 * 7 % 251 = 67 becomes 66.
        file.seek(150000);
        file.putChar(char(byte ^ 1));
        // Closing writes the buffered byte to disk before verifyFile reads the path.
        file.close();
    } else if (change == "truncate") {
        QVERIFY(file.resize(file.size() - 1));
    } else if (change == "delete") {
        QVERIFY(file.remove());
    }
    signature.replace(QLatin1String("{sig}"), m_signature);
    key.replace(QLatin1String("{key}"), m_publicKey).replace(QLatin1String("{other}"), m_otherPublicKey);
    QCOMPARE(UpdateSignature::verifyFile(path, signature, key), expected);
}

void TstUpdateSignature::enclosureLineOfTheScript()
{
    // With a third argument, the script puts that address into the url attribute.
    const QStringList out
        = signTool({ QStringLiteral("sign"), m_key, m_package,
                     QStringLiteral("https://updates.darvel.academy/DarvelAcademy-1.1.0.deb") });
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(1),
             QStringLiteral("<enclosure url=\"https://updates.darvel.academy/DarvelAcademy-1.1.0.deb\" "
                            "length=\"300000\" type=\"application/octet-stream\" sparkle:os=\"linux\" "
                            "sparkle:edSignature=\"%1\"/>")
                 .arg(out.at(0)));
    // Ed25519 signatures are deterministic: the same key signs the same file the same way.
    QCOMPARE(out.at(0), m_signature);
}

void TstUpdateSignature::trustedKeyFollowsTheFeed_data()
{
    QTest::addColumn<QString>("feed");
    QTest::addColumn<bool>("demoKey");
    QTest::newRow("demo academy on 127.0.0.1") << "http://127.0.0.1:8123/appcast.xml" << true;
    QTest::newRow("localhost") << "http://localhost:9000/appcast.xml" << true;
    QTest::newRow("IPv6 loopback") << "http://[::1]:9000/appcast.xml" << true;
    QTest::newRow("the academy") << "https://api.darvel.academy/appcast.xml" << false;
    QTest::newRow("another host over https") << "https://staging.example.com/appcast.xml" << false;
    QTest::newRow("a name that only starts like loopback")
        << "https://127.0.0.1.example.com/appcast.xml" << false;
}

void TstUpdateSignature::trustedKeyFollowsTheFeed()
{
    QFETCH(QString, feed);
    QFETCH(bool, demoKey);
    const QString demo
        = AppConfiguration::updatePublicKey(QUrl(QStringLiteral("http://127.0.0.1:1/appcast.xml")));
    const QString release
        = AppConfiguration::updatePublicKey(QUrl(QStringLiteral("https://api.darvel.academy/")));
    // This test build trusts the demo key for a feed on this machine, and only there.
    QVERIFY(!demo.isEmpty());
    // Without this check, an updatePublicKey that returned one key for every feed would pass all
    // rows.
    QVERIFY(demo != release);
    QCOMPARE(AppConfiguration::updatePublicKey(QUrl(feed)), demoKey ? demo : release);
}

// The "public" command prints the public half of a private key file. The demo key file and the key
// in AppConfiguration have to change together, or this fails.
void TstUpdateSignature::demoKeyIsTheServersKey()
{
    const QStringList out = signTool(
        { QStringLiteral("public"), QStringLiteral(ACADEMY_SOURCE_DIR "/server/keys/demo-update-key.pem") });
    QCOMPARE(out.size(), 1);
    QCOMPARE(AppConfiguration::updatePublicKey(QUrl(QStringLiteral("http://127.0.0.1:1/appcast.xml"))),
             out.first());
}

QTEST_GUILESS_MAIN(TstUpdateSignature)
#include "tst_update_signature.moc"
