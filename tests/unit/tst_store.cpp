#include "configration.h"
#include "core/utils/utiles.h"
#include "data/sources/local/cache_helper.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// The store is used synchronously in these tests: its operations complete without suspending.
template <class T> static T done(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

class TestStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QByteArray storeBytes() const
    {
        QFile f(CacheHelper::filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        AppConfiguration::reset();
        Utiles::reset();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

    void cleanup() { CacheHelper::close(); }

    void typedValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("storedType");
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << int(QMetaType::QString);
        QTest::newRow("arabic text") << QVariant(QStringLiteral("مرحبا")) << int(QMetaType::QString);
        QTest::newRow("integer") << QVariant(42) << int(QMetaType::LongLong);
        QTest::newRow("64-bit integer") << QVariant(qint64(1) << 40) << int(QMetaType::LongLong);
        QTest::newRow("boolean true") << QVariant(true) << int(QMetaType::Bool);
        QTest::newRow("boolean false") << QVariant(false) << int(QMetaType::Bool);
    }

    void typedValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, storedType);
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("k"), value)));
        // Survives a reopen, with its type.
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
        const QVariant loaded = CacheHelper::loadData(QStringLiteral("k"));
        QCOMPARE(loaded.typeId(), storedType);
        QCOMPARE(loaded.toString(), value.toString());
    }

    void onBoardingIsABooleanNotText()
    {
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("onBoarding"), true)));
        QVERIFY(storeBytes().contains("\"onBoarding\": true"));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("onBoarding")).typeId(), int(QMetaType::Bool));
    }

    void absentKeyIsInvalid() { QVERIFY(!CacheHelper::loadData(QStringLiteral("missing")).isValid()); }

    void tokenNeverInClear()
    {
        const QString token = QStringLiteral("42|SeCrEtTokenValue-\u0634");
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("token"), token)));
        const QByteArray bytes = storeBytes();
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains(token.toUtf8()));
        QVERIFY(!bytes.contains("SeCrEtTokenValue"));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(), token);

        // A new process (a reopened store) reads the same plain value back.
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(), token);

        // Without its key the sealed value cannot be opened; it reads as absent, never as garbage.
        QVERIFY(QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("token.key"))));
        QVERIFY(!CacheHelper::loadData(QStringLiteral("token")).isValid());
    }

    void tokenKeyFileIsPrivate()
    {
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("token"), QStringLiteral("t"))));
        const QFileInfo key(QDir(m_dir.path()).filePath(QStringLiteral("token.key")));
        QVERIFY(key.exists());
        QCOMPARE(key.permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // The data folder this client creates is the user's alone.
    void createdDataFolderIsPrivate()
    {
        CacheHelper::close();
        const QString folder = m_dir.filePath(QStringLiteral("new/Darvel Academy"));
        QVERIFY(CacheHelper::init(folder));
        QCOMPARE(QFileInfo(folder).permissions()
                     & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                        | QFile::ExeOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A key file that others can read protects nothing: it is refused (the token it sealed reads as
    // absent, so the user signs in again) and the next token gets a new private key.
    void keyFileReadableByOthersIsRefused()
    {
        const QString token = QStringLiteral("sealed-with-an-exposed-key");
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("token"), token)));
        const QString keyPath = QDir(m_dir.path()).filePath(QStringLiteral("token.key"));
        QFile key(keyPath);
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray exposed = key.readAll();
        key.close();
        QVERIFY(QFile::setPermissions(keyPath,
                                      QFile::permissions(keyPath) | QFile::ReadGroup | QFile::ReadOther));

        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
        QVERIFY(!CacheHelper::loadData(QStringLiteral("token")).isValid());

        QVERIFY(done(CacheHelper::saveData(QStringLiteral("token"), token)));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(), token);
        QVERIFY(key.open(QIODevice::ReadOnly));
        QVERIFY(key.readAll() != exposed);
        QCOMPARE(QFileInfo(keyPath).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    // A token found in the clear (an older store, a hand edit) does not stay so: it is sealed when
    // the store opens, or dropped when it cannot be sealed.
    void tokenInTheClearIsSealedOrDropped_data()
    {
        QTest::addColumn<bool>("keyBlocked"); // the key's file name is taken by a folder
        QTest::newRow("sealed") << false;
        QTest::newRow("cannot be sealed: dropped") << true;
    }

    void tokenInTheClearIsSealedOrDropped()
    {
        QFETCH(bool, keyBlocked);
        CacheHelper::close();
        if (keyBlocked)
            QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("token.key")));
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("store.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"device": "dev-1", "token": "plain-SeCrEt-token"})");
        file.close();

        QVERIFY(CacheHelper::init(m_dir.path()));
        QVERIFY(!storeBytes().contains("plain-SeCrEt-token"));
        QCOMPARE(CacheHelper::loadData(QStringLiteral("device")).toString(), QStringLiteral("dev-1"));
        const QVariant token = CacheHelper::loadData(QStringLiteral("token"));
        if (keyBlocked) {
            QVERIFY(!token.isValid());
        } else {
            QCOMPARE(token.toString(), QStringLiteral("plain-SeCrEt-token"));
            // And so it stays after the next start.
            CacheHelper::close();
            QVERIFY(CacheHelper::init(m_dir.path()));
            QCOMPARE(CacheHelper::loadData(QStringLiteral("token")).toString(),
                     QStringLiteral("plain-SeCrEt-token"));
        }
    }

    void removeTokenKeepsDevice()
    {
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("token"), QStringLiteral("abc"))));
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("device"), QStringLiteral("dev-1"))));
        Utiles::userToken = QStringLiteral("abc");
        Utiles::removeToken();
        QCOMPARE(Utiles::userToken, QString());
        QVERIFY(!CacheHelper::loadData(QStringLiteral("token")).isValid());
        QCOMPARE(CacheHelper::loadData(QStringLiteral("device")).toString(), QStringLiteral("dev-1"));
        // A new process starts signed out.
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
        QVERIFY(!CacheHelper::loadData(QStringLiteral("token")).isValid());
    }

    void configurationDefaultsOnEmptyStore()
    {
        QCOMPARE(AppConfiguration::xDevice(), QString());
        QCOMPARE(AppConfiguration::deviceToken(), QStringLiteral("QPLMRTKVEZ"));
        QCOMPARE(Utiles::userToken, QString());
    }

    void configurationReadsStoreOnceAtFirstUse()
    {
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("xDeviceKey"), QStringLiteral("dev-9"))));
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("device_token"), QStringLiteral("PUSH"))));
        QCOMPARE(AppConfiguration::xDevice(), QStringLiteral("dev-9"));
        QCOMPARE(AppConfiguration::deviceToken(), QStringLiteral("PUSH"));
        // Later store changes do not reach the values already read.
        QVERIFY(done(CacheHelper::saveData(QStringLiteral("xDeviceKey"), QStringLiteral("other"))));
        QCOMPARE(AppConfiguration::xDevice(), QStringLiteral("dev-9"));
    }

    void damagedStoreStartsEmptyAndIsKept()
    {
        CacheHelper::close();
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("store.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"xDeviceKey\": \"abc");
        f.close();
        QVERIFY(CacheHelper::init(m_dir.path()));
        QVERIFY(!CacheHelper::loadData(QStringLiteral("xDeviceKey")).isValid());
        QVERIFY(QFile::exists(path + QStringLiteral(".damaged")));
    }

    // A writer process is killed while it rewrites the store again and again; whenever it dies, the
    // store on disk is a complete one (the last committed write), never a torn file.
    void writeSurvivesAKillMidWrite()
    {
        for (int round = 0; round < 8; ++round) {
            QProcess writer;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("STORE_WRITER_DIR"), m_dir.path());
            writer.setProcessEnvironment(env);
            writer.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(writer.waitForStarted());
            // Let it commit a varying number of writes, then kill it wherever it is.
            int seen = 0;
            while (seen < 3 + round * 5 && writer.waitForReadyRead(5000))
                seen += writer.readAll().count('\n');
            writer.kill();
            writer.waitForFinished();

            CacheHelper::close();
            QVERIFY(CacheHelper::init(m_dir.path()));
            QVERIFY2(!QFile::exists(CacheHelper::filePath() + QStringLiteral(".damaged")),
                     "the store was torn");
            const QString big = CacheHelper::loadData(QStringLiteral("big")).toString();
            const qsizetype colon = big.indexOf(u':');
            QVERIFY(colon > 0);
            const qint64 n = big.left(colon).toLongLong();
            QVERIFY(n > 0);
            QCOMPARE(big.mid(colon + 1), QString(20000, QChar(u'a' + int(n % 26))));
        }
    }
};

static int runWriter(const QString& dir)
{
    CacheHelper::init(dir);
    QTextStream out(stdout);
    for (qint64 n = 1;; ++n) {
        // Each value carries its own check: its number and 20000 copies of the matching letter.
        const QString value = QString::number(n) + u':' + QString(20000, QChar(u'a' + int(n % 26)));
        QCoro::waitFor(CacheHelper::saveData(QStringLiteral("big"), value));
        out << n << Qt::endl;
    }
}

int main(int argc, char* argv[])
{
    const QString writerDir = qEnvironmentVariable("STORE_WRITER_DIR");
    if (!writerDir.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runWriter(writerDir);
    }
    QCoreApplication app(argc, argv);
    TestStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store.moc"
