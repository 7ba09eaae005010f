// The enrolment records and what an enrolment card shows of them: reading without coercion, writing
// back only what is there, and the progress as a percentage, a ring and the link's words.
#include "domain/models/courses/course_with_progress.h"
#include "domain/models/courses/enrolment_texts.h"
#include "domain/models/courses/my_courses_model.h"

#include <QTest>

namespace {
// Takes literals written in the source. The tests fed from a table have their JSON in a QString
// and call ordered_json::parse() themselves.
ordered_json parse(const char* text)
{
    return ordered_json::parse(text);
}

// Keys come out in the order they were inserted and without blanks, so expected texts have to be
// written compactly and in that order.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}
} // namespace

// The first tests follow a page through fromJson() and toJson(); the last two feed single
// enrolments to the enrolment_texts functions, which turn absent values into something to show.
class TestMyCoursesModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three enrolments differ on purpose: one has both parts, one has a null course, one has
    // no progress. A gap in one must neither shift nor spoil its neighbours.
    void enrolmentPage()
    {
        const MyCoursesModel page = MyCoursesModel::fromJson(parse(R"({
            "data":[{"progress":45.7,"course":{"id":"7","title":"أساسيات البرمجة","instructor":{"name":"سارة"}}},
                    {"progress":0,"course":null},
                    {"course":{"id":"3"}}],
            "links":{"next":"pending-student-enrollments?page=2"},
            "meta":{"current_page":1,"last_page":2}})"));
        QVERIFY(page.data);
        QCOMPARE(page.data->size(), std::size_t(3));
        const CourseWithProgress& first = page.data->at(0);
        // Progress keeps the kind of number it was in the JSON: 45.7 is no integer, while the 0 of
        // the second enrolment is one.
        QVERIFY(first.progress && !first.progress->isInteger());
        QCOMPARE(first.progress->toDouble(), 45.7);
        QCOMPARE(first.course->id.value(), QStringLiteral("7"));
        QVERIFY(page.data->at(1).progress->isInteger());
        QVERIFY(!page.data->at(1).course);
        QVERIFY(!page.data->at(2).progress);
        QCOMPARE(page.meta->lastPage.value(), std::int64_t(2));
        QVERIFY(page.links);
    }

    void enrolmentWritesProgressAlwaysAndCourseWhenPresent()
    {
        // The two keys are treated differently: an unset progress is written as null, an unset
        // course is left out altogether.
        QCOMPARE(dump(CourseWithProgress {}.toJson()), QStringLiteral(R"({"progress":null})"));
        const CourseWithProgress e
            = CourseWithProgress::fromJson(parse(R"({"progress":100,"course":{"id":"12"}})"));
        const ordered_json back = e.toJson();
        // The integer is written as 100 and not as 100.0, which only works because its kind is
        // remembered from the reading.
        QCOMPARE(dump(back["progress"]), QStringLiteral("100"));
        QCOMPARE(dump(back["course"]["id"]), QStringLiteral(R"("12")"));
        // The first key of the ordered object is checked, since progress has to come before the
        // course.
        QCOMPARE(QString::fromStdString(back.begin().key()), QStringLiteral("progress"));
    }

    void pageWritesOnlyPresentParts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("written");
        QTest::newRow("empty") << QStringLiteral("{}") << QStringLiteral("{}");
        // Null parts are read as absent, so they vanish on writing instead of returning as null.
        QTest::newRow("nulls") << QStringLiteral(R"({"data":null,"links":null,"meta":null})")
                               << QStringLiteral("{}");
        // An empty list is present all the same and must not be mistaken for missing data.
        QTest::newRow("empty list") << QStringLiteral(R"({"data":[]})") << QStringLiteral(R"({"data":[]})");
        QTest::newRow("one enrolment") << QStringLiteral(R"({"data":[{"progress":12.5}]})")
                                       << QStringLiteral(R"({"data":[{"progress":12.5}]})");
    }

    void pageWritesOnlyPresentParts()
    {
        QFETCH(QString, body);
        QFETCH(QString, written);
        const MyCoursesModel page = MyCoursesModel::fromJson(ordered_json::parse(body.toStdString()));
        QCOMPARE(dump(page.toJson()), written);
    }

    // The wrong value sits at various depths: in the page, in an enrolment, and in the title of a
    // course. Each has to fail the reading of the whole page.
    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("progress as text") << QStringLiteral(R"({"data":[{"progress":"45"}]})");
        // The flag must not be taken for the number 1.
        QTest::newRow("progress as flag") << QStringLiteral(R"({"data":[{"progress":true}]})");
        QTest::newRow("course as text") << QStringLiteral(R"({"data":[{"course":"7"}]})");
        QTest::newRow("course title as number") << QStringLiteral(R"({"data":[{"course":{"title":5}}]})");
        QTest::newRow("enrolment as list") << QStringLiteral(R"({"data":[[1]]})");
        QTest::newRow("data as object") << QStringLiteral(R"({"data":{"progress":1}})");
        QTest::newRow("meta as list") << QStringLiteral(R"({"meta":[]})");
        QTest::newRow("links as text") << QStringLiteral(R"({"links":"next"})");
    }

    void wrongTypesFail()
    {
        QFETCH(QString, body);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError,
                                 MyCoursesModel::fromJson(ordered_json::parse(body.toStdString())));
    }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("enrolment");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<double>("ring");
        QTest::addColumn<QString>("link");
        // The percentage is cut, not rounded: 45.7 shows as 45%. The ring uses the full value,
        // 45.7 / 100 = 0.457, so the two may differ slightly.
        QTest::newRow("decimal") << QStringLiteral(R"({"progress":45.7})") << QStringLiteral("45%") << 0.457
                                 << QStringLiteral("اكمل الدورة");
        QTest::newRow("zero") << QStringLiteral(R"({"progress":0})") << QStringLiteral("0%") << 0.0
                              << QStringLiteral("ابدأ الدورة");
        QTest::newRow("null") << QStringLiteral(R"({"progress":null})") << QStringLiteral("0%") << 0.0
                              << QStringLiteral("ابدأ الدورة");
        QTest::newRow("absent") << QStringLiteral("{}") << QStringLiteral("0%") << 0.0
                                << QStringLiteral("ابدأ الدورة");
        // The link depends on the progress itself and not on the text shown: 0.4 reads as 0%, yet
        // it is above zero, so the link has the words for a course under way.
        QTest::newRow("just started") << QStringLiteral(R"({"progress":0.4})") << QStringLiteral("0%")
                                      << 0.004 << QStringLiteral("اكمل الدورة");
        QTest::newRow("done") << QStringLiteral(R"({"progress":100})") << QStringLiteral("100%") << 1.0
                              << QStringLiteral("اكمل الدورة");
        // The text is not limited but the ring is: 120 shows as 120%, while 1.2 is held at the
        // full circle, 1.0.
        QTest::newRow("beyond") << QStringLiteral(R"({"progress":120})") << QStringLiteral("120%") << 1.0
                                << QStringLiteral("اكمل الدورة");
        // Cutting goes towards zero, so -5.5 gives -5 and not -6. The ring stops at 0, and the
        // link treats a negative value as not started.
        QTest::newRow("below") << QStringLiteral(R"({"progress":-5.5})") << QStringLiteral("-5%") << 0.0
                               << QStringLiteral("ابدأ الدورة");
    }

    void cardTexts()
    {
        QFETCH(QString, enrolment);
        QFETCH(QString, percent);
        QFETCH(double, ring);
        QFETCH(QString, link);
        // progressOf() turns null and absent into 0, so the three functions below work on a plain
        // number and have no missing case of their own.
        const double p = enrolment_texts::progressOf(
            CourseWithProgress::fromJson(ordered_json::parse(enrolment.toStdString())));
        QCOMPARE(enrolment_texts::percentText(p), percent);
        // QCOMPARE allows doubles a tiny relative difference, which absorbs the rounding of a
        // division such as 45.7 / 100. Where 0.0 is expected there is no such margin.
        QCOMPARE(enrolment_texts::ringFraction(p), ring);
        QCOMPARE(enrolment_texts::linkText(p), link);
    }

    void missingCourseParts_data()
    {
        QTest::addColumn<QString>("enrolment");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("instructor");
        QTest::addColumn<QString>("id");
        QTest::newRow("no course") << QStringLiteral(R"({"progress":10})") << QStringLiteral("Course Title")
                                   << QStringLiteral("Unknown Instructor") << QString();
        QTest::newRow("null course") << QStringLiteral(R"({"course":null})") << QStringLiteral("Course Title")
                                     << QStringLiteral("Unknown Instructor") << QString();
        QTest::newRow("no instructor")
            << QStringLiteral(R"({"course":{"id":"4","title":"دورة"}})") << QStringLiteral("دورة")
            << QStringLiteral("Unknown Instructor") << QStringLiteral("4");
        // The instructor is there but has no name, a level deeper than the row before; both must
        // end in the same text.
        QTest::newRow("nameless instructor")
            << QStringLiteral(R"({"course":{"id":"5","instructor":{"name":null}}})")
            << QStringLiteral("Course Title") << QStringLiteral("Unknown Instructor") << QStringLiteral("5");
        QTest::newRow("whole") << QStringLiteral(
            R"({"course":{"id":"6","title":"ت","instructor":{"name":"م"}}})")
                               << QStringLiteral("ت") << QStringLiteral("م") << QStringLiteral("6");
    }

    void missingCourseParts()
    {
        QFETCH(QString, enrolment);
        QFETCH(QString, title);
        QFETCH(QString, instructor);
        QFETCH(QString, id);
        const CourseWithProgress e
            = CourseWithProgress::fromJson(ordered_json::parse(enrolment.toStdString()));
        QCOMPARE(enrolment_texts::titleOf(e), title);
        QCOMPARE(enrolment_texts::instructorOf(e), instructor);
        // A null QString equals an empty one, so this checks that the id is empty and not which of
        // the two it is.
        QCOMPARE(enrolment_texts::courseIdOf(e), id);
    }
};

QTEST_GUILESS_MAIN(TestMyCoursesModels)
#include "tst_my_courses_models.moc"
