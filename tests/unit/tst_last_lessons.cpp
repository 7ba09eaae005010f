// The last lesson opened per course, in the store: kept across sessions, replaced by a later one,
// bounded, and never kept without both ids.
#include "data/sources/local/cache_helper.h"
#include "data/sources/local/last_lessons.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// One object runs all the tests, so they share the one directory in m_dir, which goes when the
// object does. What keeps them apart is init() and cleanup(), which Qt Test calls around each test
// function and each data row.
class TestLastLessons : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Stands for a new session: the store is closed and opened on the same directory with nothing
    // wiped, so what is read afterwards has survived the close.
    void reopen()
    {
        CacheHelper::close();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The directory itself goes along with its contents, so CacheHelper::init() is given a
        // path that no longer exists and has to cope with that.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(CacheHelper::init(m_dir.path()));
    }

    void cleanup() { CacheHelper::close(); }

    void keptPerCourseAcrossSessions()
    {
        LastLessons::remember(QStringLiteral("1"), QStringLiteral("103"));
        LastLessons::remember(QStringLiteral("7"), QStringLiteral("701"));
        reopen();
        QCOMPARE(LastLessons::of(QStringLiteral("1")), std::optional<QString>(QStringLiteral("103")));
        QCOMPARE(LastLessons::of(QStringLiteral("7")), std::optional<QString>(QStringLiteral("701")));
        QVERIFY(!LastLessons::of(QStringLiteral("3")));
        // A later lesson of the same course replaces the earlier one.
        LastLessons::remember(QStringLiteral("1"), QStringLiteral("101"));
        QCOMPARE(LastLessons::of(QStringLiteral("1")), std::optional<QString>(QStringLiteral("101")));
        // Forgetting is per course: 1 loses its lesson, 7 keeps 701.
        LastLessons::forget(QStringLiteral("1"));
        QVERIFY(!LastLessons::of(QStringLiteral("1")));
        QCOMPARE(LastLessons::of(QStringLiteral("7")), std::optional<QString>(QStringLiteral("701")));
    }

    void emptyIdsAreNotKept_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("lesson");
        QTest::newRow("no course") << QString() << QStringLiteral("101");
        QTest::newRow("no lesson") << QStringLiteral("1") << QString();
    }

    void emptyIdsAreNotKept()
    {
        QFETCH(QString, course);
        QFETCH(QString, lesson);
        LastLessons::remember(course, lesson);
        QVERIFY(!LastLessons::of(course));
        // Reading nothing back is not enough: the refused call must not have written the key at
        // all, not even as an empty list.
        QVERIFY(CacheHelper::loadData(QStringLiteral("lastLessons")).isNull());
    }

    void theOldestCourseGoesFirst()
    {
        // The loop includes the limit, so it stores limit + 1 courses, one too many: "0" has to
        // go, and "1" is then the oldest one left.
        for (int i = 0; i <= LastLessons::limit; ++i)
            LastLessons::remember(QString::number(i), QStringLiteral("L%1").arg(i));
        QVERIFY(!LastLessons::of(QStringLiteral("0")));
        QCOMPARE(LastLessons::of(QStringLiteral("1")), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(LastLessons::of(QString::number(LastLessons::limit)),
                 std::optional<QString>(QStringLiteral("L%1").arg(LastLessons::limit)));
    }

    void aDamagedEntryIsDropped()
    {
        // The list is written directly, past LastLessons: a number as the lesson, an empty lesson,
        // then a sound entry. The bad ones must not cost the good one.
        CacheHelper::saveData(QStringLiteral("lastLessons"),
                              QStringLiteral(R"([{"c":"1","l":5},{"c":"2","l":""},{"c":"3","l":"301"}])"));
        QVERIFY(!LastLessons::of(QStringLiteral("1")));
        QVERIFY(!LastLessons::of(QStringLiteral("2")));
        QCOMPARE(LastLessons::of(QStringLiteral("3")), std::optional<QString>(QStringLiteral("301")));
    }
};

QTEST_GUILESS_MAIN(TestLastLessons)
#include "tst_last_lessons.moc"
