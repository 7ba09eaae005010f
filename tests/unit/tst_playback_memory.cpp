/*
 * Checks what is remembered of playback: a position for each block and one speed for all.
 * PlaybackMemory keeps both in the store that CacheHelper opens, here in a temporary directory
 * wiped before each test. Tests that close and reopen the store show that a value outlives the
 * session. A position is found by block key and media address together, and unusable stored data
 * reads as position 0 or speed 1.0.
 */
#include "data/sources/local/cache_helper.h"
#include "data/sources/local/playback_memory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kUrl = QStringLiteral("https://academy.example/uploads/media/sample.wav");
constexpr qint64 kLength = 600000; // ten minutes
} // namespace

// Where the players left each block, and the last speed, in the store.
class TestPlaybackMemory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Closing and opening the same directory stands in for an application restart.
    void reopen()
    {
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The directory is shared by all tests of the class, so it is removed here to keep one
        // test's data from the next; init() then has to cope with it being absent.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

    void cleanup() { CacheHelper::close(); }

    void keysNameTheLessonAndTheBlock()
    {
        // The separator keeps keys apart: without it, lesson 10 block 14 and lesson 101 block 4
        // would both give "1014".
        QCOMPARE(PlaybackMemory::blockKey(QStringLiteral("101"), 4), QStringLiteral("101#4"));
        QVERIFY(PlaybackMemory::blockKey(QStringLiteral("10"), 14)
                != PlaybackMemory::blockKey(QStringLiteral("101"), 4));
    }

    void rememberedAcrossSessions()
    {
        const QString key = PlaybackMemory::blockKey(QStringLiteral("101"), 4);
        PlaybackMemory::remember(key, kUrl, 65000, kLength);
        PlaybackMemory::setSpeed(1.5);
        reopen();
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(65000));
        QCOMPARE(PlaybackMemory::speed(), 1.5);
        // A later position replaces the earlier one.
        PlaybackMemory::remember(key, kUrl, 90000, kLength);
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(90000));
    }

    // Positions that are not worth resuming forget the block.
    void whatIsKept_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("kept");
        QTest::newRow("middle") << qint64(120000) << kLength << qint64(120000);
        // The lower bound is inclusive: minimumMs is kept, one millisecond less is not.
        QTest::newRow("near the start") << PlaybackMemory::minimumMs - 1 << kLength << qint64(0);
        QTest::newRow("at the minimum") << PlaybackMemory::minimumMs << kLength << PlaybackMemory::minimumMs;
        QTest::newRow("at the end") << kLength << kLength << qint64(0);
        // The end margin is exclusive: a position exactly endMarginMs before the end is already
        // forgotten, and one millisecond earlier is kept.
        QTest::newRow("within the end margin")
            << kLength - PlaybackMemory::endMarginMs << kLength << qint64(0);
        QTest::newRow("just before the margin") << kLength - PlaybackMemory::endMarginMs - 1 << kLength
                                                << kLength - PlaybackMemory::endMarginMs - 1;
        // A length of 0 means unknown, so the end rule is left out; otherwise 120000 would count
        // as past the end.
        QTest::newRow("length unknown") << qint64(120000) << qint64(0) << qint64(120000);
    }

    void whatIsKept()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, length);
        QFETCH(qint64, kept);
        const QString key = PlaybackMemory::blockKey(QStringLiteral("7"), 0);
        // A good position is stored first, so reading 0 afterwards shows that the second call
        // removed it and did not merely skip saving.
        PlaybackMemory::remember(key, kUrl, 30000, kLength);
        PlaybackMemory::remember(key, kUrl, position, length);
        QCOMPARE(PlaybackMemory::position(key, kUrl), kept);
    }

    void playedToTheEndStartsOver()
    {
        const QString key = PlaybackMemory::blockKey(QStringLiteral("7"), 1);
        PlaybackMemory::remember(key, kUrl, 300000, kLength);
        PlaybackMemory::remember(key, kUrl, kLength, kLength);
        // The store is reopened to show that the removal was saved too, so the old 300000 does not
        // come back.
        reopen();
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(0));
    }

    void anotherAddressStartsOver()
    {
        const QString key = PlaybackMemory::blockKey(QStringLiteral("7"), 2);
        PlaybackMemory::remember(key, kUrl, 300000, kLength);
        // Even a changed query string makes it another address. Asking with it gives 0 but leaves
        // the entry alone, as the next check shows.
        QCOMPARE(PlaybackMemory::position(key, kUrl + QStringLiteral("?v=2")), qint64(0));
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(300000));
    }

    void forgetOneBlock()
    {
        const QString a = PlaybackMemory::blockKey(QStringLiteral("7"), 0);
        const QString b = PlaybackMemory::blockKey(QStringLiteral("7"), 1);
        PlaybackMemory::remember(a, kUrl, 300000, kLength);
        PlaybackMemory::remember(b, kUrl, 200000, kLength);
        // Both blocks share lesson and address, so only the block number tells which entry goes.
        PlaybackMemory::forget(a);
        QCOMPARE(PlaybackMemory::position(a, kUrl), qint64(0));
        QCOMPARE(PlaybackMemory::position(b, kUrl), qint64(200000));
        // An empty key is never kept.
        PlaybackMemory::remember(QString(), kUrl, 300000, kLength);
        QCOMPARE(PlaybackMemory::position(QString(), kUrl), qint64(0));
    }

    // The oldest positions go first once the list is full; one touched again counts as new.
    void boundedList()
    {
        const auto key = [](int i) { return PlaybackMemory::blockKey(QStringLiteral("L"), i); };
        // Fills the list exactly to its limit. The positions differ (10000, 10001, ...), so a
        // value read later shows which entry it came from.
        for (int i = 0; i < PlaybackMemory::limit; ++i)
            PlaybackMemory::remember(key(i), kUrl, 10000 + i, kLength);
        PlaybackMemory::remember(key(0), kUrl, 20000, kLength); // block 0 again: now the newest
        // One entry too many: block 1 is now the oldest, since block 0 was saved again, and it is
        // dropped. Block 2 keeping 10002 shows that dropping stops after one.
        PlaybackMemory::remember(key(PlaybackMemory::limit), kUrl, 30000, kLength);
        reopen();
        QCOMPARE(PlaybackMemory::position(key(1), kUrl), qint64(0));
        QCOMPARE(PlaybackMemory::position(key(0), kUrl), qint64(20000));
        QCOMPARE(PlaybackMemory::position(key(2), kUrl), qint64(10002));
        QCOMPARE(PlaybackMemory::position(key(PlaybackMemory::limit), kUrl), qint64(30000));
    }

    // What someone or something else left in the store is read as nothing, and never crashes.
    void badStoredPositions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("not JSON") << QVariant(QStringLiteral("{oops"));
        QTest::newRow("an object") << QVariant(QStringLiteral(R"({"k":"7#0"})"));
        QTest::newRow("a number") << QVariant(qint64(5));
        // A bare number, a bare string, a position given as text and a key given as a number: none
        // of these entries may be taken as a position.
        QTest::newRow("entries of wrong types") << QVariant(
            QStringLiteral(R"([1, "x", {"k":"7#0","u":"%1","p":"120000"}, {"k":7,"u":"%1","p":1}])")
                .arg(kUrl));
        // This entry has the right shape and matches key and address, so only its value can rule
        // it out.
        QTest::newRow("a negative position")
            << QVariant(QStringLiteral(R"([{"k":"7#0","u":"%1","p":-400}])").arg(kUrl));
    }

    void badStoredPositions()
    {
        QFETCH(QVariant, stored);
        // Written straight to the store under the key PlaybackMemory reads, as its own calls would
        // not save such values. Waiting lets the save finish before the store is closed.
        QCoro::waitFor(CacheHelper::saveData(QStringLiteral("playbackPositions"), stored));
        reopen();
        const QString key = PlaybackMemory::blockKey(QStringLiteral("7"), 0);
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(0));
        // The list works again from the next position kept.
        PlaybackMemory::remember(key, kUrl, 60000, kLength);
        QCOMPARE(PlaybackMemory::position(key, kUrl), qint64(60000));
    }

    void speedRange_data()
    {
        // Speeds are stored as text. Both ends of the range, 0.25 and 2, are allowed; a value
        // outside it falls back to 1.0 and is not moved to the nearest end.
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<double>("speed");
        QTest::newRow("nothing stored") << QVariant() << 1.0;
        QTest::newRow("slowest") << QVariant(QStringLiteral("0.25")) << 0.25;
        QTest::newRow("fastest") << QVariant(QStringLiteral("2")) << 2.0;
        QTest::newRow("too slow") << QVariant(QStringLiteral("0.1")) << 1.0;
        QTest::newRow("too fast") << QVariant(QStringLiteral("16")) << 1.0;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 1.0;
        QTest::newRow("negative") << QVariant(QStringLiteral("-1.5")) << 1.0;
        // Qt's text-to-number conversion accepts "nan" and "inf", so a successful conversion alone
        // does not make a speed usable.
        QTest::newRow("not a number") << QVariant(QStringLiteral("nan")) << 1.0;
        QTest::newRow("infinite") << QVariant(QStringLiteral("inf")) << 1.0;
        QTest::newRow("text") << QVariant(QStringLiteral("fast")) << 1.0;
        QTest::newRow("boolean") << QVariant(true) << 1.0;
    }

    void speedRange()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, speed);
        if (stored.isValid())
            QCoro::waitFor(CacheHelper::saveData(QStringLiteral("playbackSpeed"), stored));
        reopen();
        QCOMPARE(PlaybackMemory::speed(), speed);
    }

    void speedsOutOfRangeAreNotKept()
    {
        PlaybackMemory::setSpeed(1.5);
        // Each bad value must be ignored, neither clamped nor reset to 1.0, so the earlier 1.5 is
        // still there after reopening.
        for (double bad : { 0.0, -1.0, 2.5, qInf(), qQNaN() })
            PlaybackMemory::setSpeed(bad);
        reopen();
        QCOMPARE(PlaybackMemory::speed(), 1.5);
    }
};

QTEST_GUILESS_MAIN(TestPlaybackMemory)
#include "tst_playback_memory.moc"
