// The texts the course cards build: price, rating and lessons.
#include "presentation/shared/course_texts.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<Number>)

class TestCourseTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A price keeps its number's kind, so 150 and 150.0 give different texts. An absent price
    // still gives the space and the currency, not an empty text.
    void price_data()
    {
        QTest::addColumn<std::optional<Number>>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << std::optional<Number>(Number(std::int64_t(150))) << "150 ريال";
        QTest::newRow("decimal 150.0") << std::optional<Number>(Number(150.0)) << "150.0 ريال";
        QTest::newRow("decimal 99.5") << std::optional<Number>(Number(99.5)) << "99.5 ريال";
        QTest::newRow("zero") << std::optional<Number>(Number(std::int64_t(0))) << "0 ريال";
        QTest::newRow("absent") << std::optional<Number>() << " ريال";
    }

    void price()
    {
        QFETCH(std::optional<Number>, price);
        QFETCH(QString, text);
        Course course;
        course.price = price;
        // priceText takes either a course or the bare value, and both forms must give the same
        // text.
        QCOMPARE(priceText(course), text);
        QCOMPARE(priceText(price), text);
    }

    // Unlike a price, a rating has one decimal whatever its kind, so the integer 4 gives 4.0. An
    // absent rating reads as 0.0.
    void rating_data()
    {
        QTest::addColumn<std::optional<Number>>("rateAvg");
        QTest::addColumn<QString>("text");
        QTest::newRow("4.26") << std::optional<Number>(Number(4.26)) << "4.3";
        QTest::newRow("integer 4") << std::optional<Number>(Number(std::int64_t(4))) << "4.0";
        QTest::newRow("4.0") << std::optional<Number>(Number(4.0)) << "4.0";
        // 4.25 is exact in binary, so this is a true tie; rounding half to even would give 4.2.
        QTest::newRow("tie rounds up") << std::optional<Number>(Number(4.25)) << "4.3";
        // Multiplying by ten before rounding would land on 43.5 and give 4.4, so the rounding has
        // to work on the stored value.
        QTest::newRow("below a tie") << std::optional<Number>(Number(4.35))
                                     << "4.3"; // 4.35 is 4.3499… in binary
        QTest::newRow("carry") << std::optional<Number>(Number(4.96)) << "5.0";
        QTest::newRow("carry into tens") << std::optional<Number>(Number(9.99)) << "10.0";
        QTest::newRow("small") << std::optional<Number>(Number(0.04)) << "0.0";
        QTest::newRow("absent") << std::optional<Number>() << "0.0";
    }

    void rating()
    {
        QFETCH(std::optional<Number>, rateAvg);
        QFETCH(QString, text);
        // The rest of the course stays empty, so the text can depend on rateAvg alone.
        Course course;
        course.rateAvg = rateAvg;
        QCOMPARE(ratingText(course), text);
        QCOMPARE(ratingText(rateAvg), text);
    }

    // absentAsZero matters only when there is no count: the text then starts with 0 instead of a
    // bare space. With 12, both modes give the same text.
    void lessons_data()
    {
        QTest::addColumn<std::optional<std::int64_t>>("count");
        QTest::addColumn<bool>("absentAsZero");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << std::optional<std::int64_t>(12) << false << "12 دروس";
        QTest::newRow("12, zero mode") << std::optional<std::int64_t>(12) << true << "12 دروس";
        QTest::newRow("0") << std::optional<std::int64_t>(0) << false << "0 دروس";
        QTest::newRow("absent") << std::optional<std::int64_t>() << false << " دروس";
        QTest::newRow("absent as zero") << std::optional<std::int64_t>() << true << "0 دروس";
    }

    void lessons()
    {
        QFETCH(std::optional<std::int64_t>, count);
        QFETCH(bool, absentAsZero);
        QFETCH(QString, text);
        QCOMPARE(lessonsText(count, absentAsZero), text);
    }
};

QTEST_GUILESS_MAIN(TestCourseTexts)
#include "tst_course_texts.moc"
