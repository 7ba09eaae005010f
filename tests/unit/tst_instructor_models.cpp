// The instructor records and the texts the instructor pages write: a review read and written back
// with its rating always a decimal, the list pages with their optional parts, values of another
// JSON type refused, and the figures, stars, ages and search lines worked out from them.
#include "domain/models/instructors/instructor_review.h"
#include "domain/models/instructors/instructor_reviews_model.h"
#include "domain/models/instructors/instructor_texts.h"
#include "domain/models/instructors/instructors_model.h"

#include <QFloat16> // QCOMPARE of JSON values weighs the qfloat16 overload
#include <QTest>

// Lets a test data column and QFETCH carry an optional double, which stars() needs for its
// "absent" row.
Q_DECLARE_METATYPE(std::optional<double>)

using namespace instructor_texts;

namespace {
// ordered_json keeps keys in the order they were added, so comparing dumped text also checks the
// order in which a record writes its keys.
ordered_json parse(const QString& text)
{
    return ordered_json::parse(text.toStdString());
}

// Gives compact JSON without spaces and leaves Arabic letters unescaped, so the expected strings
// in the tables must be written the same way.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

Instructor instructorFrom(const QString& text)
{
    return Instructor::fromJson(parse(text));
}

// "FFHEE": full, half and empty stars as letters.
QString starLetters(const std::array<Star, 5>& stars)
{
    QString out;
    for (Star s : stars)
        out += s == Star::full ? u'F' : s == Star::half ? u'H' : u'E';
    return out;
}
} // namespace

// Mostly table-driven: each _data function feeds the test of the same name without the suffix.
// Expected texts are compared character for character, so a changed label, key order or number
// format fails here.
class TestInstructorModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reviewReadsAndWritesBack_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("every key")
            << R"({"id":"3","student_name":"ريم","student_image":"uploads/students/1.png","rating":4.5,"comment":"ممتاز","created_at":"2025-01-10T10:00:00.000000Z","course_name":"البرمجة"})"
            << R"({"id":"3","student_name":"ريم","student_image":"uploads/students/1.png","rating":4.5,"comment":"ممتاز","created_at":"2025-01-10T10:00:00.000000Z","course_name":"البرمجة"})";
        // The decimal point in 5.0 is the point of this row: a whole-number rating must not be
        // written back as 5.
        QTest::newRow("integer rating becomes a decimal")
            << R"({"rating":5})"
            << R"({"id":null,"student_name":null,"student_image":null,"rating":5.0,"comment":null,"created_at":null,"course_name":null})";
        // A review writes all seven keys, with null for what was missing, unlike the list pages
        // below, which leave absent parts out.
        QTest::newRow("every key absent")
            << "{}"
            << R"({"id":null,"student_name":null,"student_image":null,"rating":null,"comment":null,"created_at":null,"course_name":null})";
        // Input order has no effect: the output follows the record's own key order, and "extra" is
        // dropped.
        QTest::newRow("nulls and unknown keys, in another order")
            << R"({"course_name":"x","rating":null,"extra":1,"id":"9"})"
            << R"({"id":"9","student_name":null,"student_image":null,"rating":null,"comment":null,"created_at":null,"course_name":"x"})";
    }

    void reviewReadsAndWritesBack()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const InstructorReview review = InstructorReview::fromJson(parse(input));
        QCOMPARE(dump(review.toJson()), written);
        // What is written reads back as the same record.
        QCOMPARE(InstructorReview::fromJson(review.toJson()), review);
    }

    // Shows that the change to a decimal happens while reading. The round trip above sees only the
    // written text, so it could not tell reading from writing.
    void integerRatingIsAReal()
    {
        const InstructorReview review = InstructorReview::fromJson(parse(R"({"rating":4})"));
        // Stops the test here when the rating is missing, before the optional is dereferenced.
        QVERIFY(review.rating);
        QVERIFY(!review.rating->isInteger());
        QCOMPARE(review.rating->toDouble(), 4.0);
    }

    void valuesOfAnotherTypeAreRefused_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("rating as text") << R"({"rating":"4.5"})";
        QTest::newRow("id as number") << R"({"id":3})";
        QTest::newRow("date as number") << R"({"created_at":20250110})";
        // A JSON string as the whole body, so the refusal concerns the record itself and not one
        // of its fields.
        QTest::newRow("review not an object") << R"("review")";
    }

    void valuesOfAnotherTypeAreRefused()
    {
        QFETCH(QString, input);
        // Only JsonTypeError passes; another exception type, or none, fails the row.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, InstructorReview::fromJson(parse(input)));
    }

    void listPages_data()
    {
        QTest::addColumn<QString>("input");
        // Keeps a missing list (-1) apart from an empty one (0), since the two are written back
        // differently.
        QTest::addColumn<int>("items"); // -1: "data" absent
        QTest::addColumn<bool>("hasMeta");
        QTest::addColumn<QString>("written");
        // IT1 and IT2 stand for the elements, because instructors and reviews write different
        // keys. Each half of the test puts in its own. Once "meta" is present, its missing keys
        // are written as null.
        QTest::newRow("full page")
            << R"({"data":[{"id":"1"},{"id":"2"}],"links":{"url":null,"label":"x","active":true},"meta":{"current_page":1,"last_page":2}})"
            << 2 << true
            << R"({"data":[IT1,IT2],"links":{"url":null,"label":"x","active":true},"meta":{"current_page":1,"from":null,"last_page":2,"path":null,"per_page":null,"to":null,"total":null}})";
        // A null "links" or "meta" counts as absent, so nothing at all is written.
        QTest::newRow("no data") << R"({"links":null,"meta":null})" << -1 << false << "{}";
        // An empty list is still a present one and must come back as [] instead of vanishing.
        QTest::newRow("empty data") << R"({"data":[]})" << 0 << false << R"({"data":[]})";
    }

    void listPages()
    {
        QFETCH(QString, input);
        QFETCH(int, items);
        QFETCH(bool, hasMeta);
        QFETCH(QString, written);

        const InstructorsModel instructors = InstructorsModel::fromJson(parse(input));
        QCOMPARE(instructors.data.has_value(), items >= 0);
        // The size can be read only when the list is present; for -1 the check above has already
        // settled it.
        if (items >= 0)
            QCOMPARE(int(instructors.data->size()), items);
        QCOMPARE(instructors.meta.has_value(), hasMeta);
        // replace() changes the string in place, so it works on a copy and leaves `written` with
        // its markers for the reviews below.
        QCOMPARE(dump(instructors.toJson()),
                 QString(written)
                     .replace("IT1", dump(instructorFrom(R"({"id":"1"})").toJson()))
                     .replace("IT2", dump(instructorFrom(R"({"id":"2"})").toJson())));

        // Parses the same text again with the other model, whose elements read only an "id" here.
        // Its "meta" is checked through the written text alone.
        const InstructorReviewsModel reviews = InstructorReviewsModel::fromJson(parse(input));
        QCOMPARE(reviews.data.has_value(), items >= 0);
        if (items >= 0)
            QCOMPARE(int(reviews.data->size()), items);
        QCOMPARE(dump(reviews.toJson()),
                 QString(written)
                     .replace("IT1", dump(InstructorReview::fromJson(parse(R"({"id":"1"})")).toJson()))
                     .replace("IT2", dump(InstructorReview::fromJson(parse(R"({"id":"2"})")).toJson())));
    }

    void listPagesRefuseOtherTypes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("data an object") << R"({"data":{"id":"1"}})";
        QTest::newRow("an element not an object") << R"({"data":["1"]})";
        // The error lies two levels down, in the field of an element, and must still come out of
        // the page's fromJson instead of the element being skipped.
        QTest::newRow("an element of another type") << R"({"data":[{"rating":"5"}]})";
        // The list is valid here, so the refusal can only come from "meta".
        QTest::newRow("meta a number") << R"({"data":[],"meta":3})";
        QTest::newRow("body an array") << R"([])";
    }

    void listPagesRefuseOtherTypes()
    {
        QFETCH(QString, input);
        // The same body for both lists: the instructors' and the reviews' elements both read "rating"
        // as a number.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, InstructorsModel::fromJson(parse(input)));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, InstructorReviewsModel::fromJson(parse(input)));
    }

    void figures_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<QString>("detailsName");
        QTest::addColumn<QString>("rating"); // the grid's star line, "" when hidden
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("figures"); // courses, students, rating
        QTest::addColumn<QString>("coursesTab");
        QTest::addColumn<QString>("reviewsTab");
        // A whole rating of 4 is shown with one decimal, as "4.0", while the counts stay plain.
        QTest::newRow("every figure")
            << R"({"id":"1","name":"د. أحمد","rating":4,"courses_count":5,"students_count":120,"reviews_count":12})"
            << "د. أحمد"
            << "د. أحمد"
            << "4.0"
            << "5 دورة" << QStringList { "5", "120", "4.0" } << "الدورات (5)"
            << "التقييمات (12)";
        // The two pages fall back to different names. Missing counts read as 0 in the figures and
        // the tab labels, but the badge is empty and the star line hidden.
        QTest::newRow("figures absent") << R"({"id":"2"})"
                                        << "Unknown"
                                        << "Unknown Instructor"
                                        << ""
                                        << "" << QStringList { "0", "0", "0.0" } << "الدورات (0)"
                                        << "التقييمات (0)";
        // Zero behaves like absent: no star line and no badge, though the figures still show "0"
        // and "0.0".
        QTest::newRow("zero rating and courses")
            << R"({"name":"س","rating":0,"courses_count":0,"students_count":0,"reviews_count":0})"
            << "س"
            << "س"
            << ""
            << "" << QStringList { "0", "0", "0.0" } << "الدورات (0)"
            << "التقييمات (0)";
        // 4.56 is rounded to 4.6, not cut to 4.5. One course uses the same word as five, so the
        // badge has no separate singular.
        QTest::newRow("decimal rating, one decimal")
            << R"({"name":"م","rating":4.56,"courses_count":1})"
            << "م"
            << "م"
            << "4.6"
            << "1 دورة" << QStringList { "1", "0", "4.6" } << "الدورات (1)"
            << "التقييمات (0)";
    }

    void figures()
    {
        QFETCH(QString, input);
        QFETCH(QString, gridName);
        QFETCH(QString, detailsName);
        QFETCH(QString, rating);
        QFETCH(QString, badge);
        QFETCH(QStringList, figures);
        QFETCH(QString, coursesTab);
        QFETCH(QString, reviewsTab);
        const Instructor in = instructorFrom(input);
        // Qualified because the fetched local variable of the same name hides the function brought
        // in by the using directive; detailsName below needs it for the same reason.
        QCOMPARE(instructor_texts::gridName(in), gridName);
        QCOMPARE(instructor_texts::detailsName(in), detailsName);
        // An empty expected rating means the line is hidden, so its text is compared only when it
        // is shown.
        QCOMPARE(showsRating(in), !rating.isEmpty());
        if (showsRating(in))
            QCOMPARE(ratingText(in.rating), rating);
        QCOMPARE(coursesBadge(in), badge);
        // The details figures show a rating even when the grid hides it: "0.0" for none. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(
            (QStringList { countText(in.coursesCount), countText(in.studentsCount), ratingText(in.rating) }),
            figures);
        QCOMPARE(coursesTabLabel(in), coursesTab);
        QCOMPARE(reviewsTabLabel(in), reviewsTab);
    }

    void stars_data()
    {
        QTest::addColumn<std::optional<double>>("rating");
        QTest::addColumn<QString>("stars");
        QTest::addColumn<QString>("text");
        using R = std::optional<double>;
        // Three full stars, then a half for the remaining 0.5, then one empty.
        QTest::newRow("3.5") << R(3.5) << "FFFHE"
                             << "3.5";
        QTest::newRow("3") << R(3.0) << "FFFEE"
                           << "3.0";
        QTest::newRow("4.5") << R(4.5) << "FFFFH"
                             << "4.5";
        QTest::newRow("5") << R(5.0) << "FFFFF"
                           << "5.0";
        // A fraction as small as 0.2 already earns a half star, so the stars are not rounded to
        // the nearest half, which would give none.
        QTest::newRow("0.2") << R(0.2) << "HEEEE"
                             << "0.2";
        QTest::newRow("0") << R(0.0) << "EEEEE"
                           << "0.0";
        // No rating draws the same five empty stars and "0.0" as a rating of zero.
        QTest::newRow("absent") << R() << "EEEEE"
                                << "0.0";
    }

    void stars()
    {
        QFETCH(std::optional<double>, rating);
        QFETCH(QString, stars);
        QFETCH(QString, text);
        // The column holds a plain double; it is wrapped in Number here, and an absent rating
        // stays absent instead of turning into 0.
        const std::optional<Number> n = rating ? std::optional<Number>(Number(*rating)) : std::nullopt;
        QCOMPARE(starLetters(starsOf(n)), stars);
        QCOMPARE(ratingText(n), text);
    }

    void reviewAge_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("age");
        // A fixed moment in UTC keeps the ages independent of the clock and the time zone.
        // reviewAge() below must use the same one, or the rows no longer match.
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const auto before
            = [&now](qint64 seconds) { return now.addSecs(-seconds).toString(Qt::ISODateWithMs); };
        const qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("45 minutes") << before(45 * 60) << "الآن";
        // One second short of an hour still gives the "now" text; hours are named from a full hour
        // on.
        QTest::newRow("59 minutes 59") << before(hour - 1) << "الآن";
        QTest::newRow("5 hours") << before(5 * hour) << "5 ساعة";
        // Part hours are dropped: 23 hours 59 minutes is 23, not 24.
        QTest::newRow("23 hours") << before(23 * hour + 59 * 60) << "23 ساعة";
        QTest::newRow("3 days") << before(3 * day) << "3 يوم";
        QTest::newRow("30 days") << before(30 * day) << "30 يوم";
        // Days are used up to and including 30. From 31 on, the age is in months of 30 days,
        // rounded down: 31 / 30 gives 1, as does 59 / 30.
        QTest::newRow("31 days") << before(31 * day) << "1 شهر";
        QTest::newRow("59 days") << before(59 * day) << "1 شهر";
        // 365 / 30 gives 12 and 400 / 30 gives 13, so a year or more is still counted in months.
        QTest::newRow("365 days") << before(365 * day) << "12 شهر";
        QTest::newRow("400 days") << before(400 * day) << "13 شهر";
        // A date three days ahead, as from a server clock running fast, gives the "now" text
        // instead of a negative age.
        QTest::newRow("in the future") << now.addSecs(3 * day).toString(Qt::ISODate) << "الآن";
        // Six decimals of a second must be readable. From 26 February to 1 March 2026 is three
        // days, as that February has 28.
        QTest::newRow("server's microseconds") << "2026-02-26T12:00:00.000000Z"
                                               << "3 يوم";
        // Unreadable or empty dates give an empty text, not an error.
        QTest::newRow("not a date") << "yesterday"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void reviewAge()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, age);
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        // Qualified because inside the class the plain name means this test slot.
        QCOMPARE(instructor_texts::reviewAge(createdAt, now), age);
    }

    void searchLines()
    {
        QCOMPARE(searchResultLine(QStringLiteral("أحمد")), QStringLiteral("نتائج البحث عن \"أحمد\""));
        // Blanks are shown as typed.
        QCOMPARE(searchResultLine(QStringLiteral("  ")), QStringLiteral("نتائج البحث عن \"  \""));
        QCOMPARE(noResultsLine(QStringLiteral("زززز")), QStringLiteral("لا توجد نتائج للبحث عن \"زززز\""));
        // Only a missing name gets the fallback text; a given one passes through unchanged.
        QCOMPARE(studentName(std::nullopt), QStringLiteral("طالب مجهول"));
        QCOMPARE(studentName(QStringLiteral("ريم")), QStringLiteral("ريم"));
    }
};

QTEST_GUILESS_MAIN(TestInstructorModels)
#include "tst_instructor_models.moc"
