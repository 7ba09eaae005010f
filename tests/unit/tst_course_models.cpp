// The course records (courses, comments, a course's students): reading without coercion, three-valued flags,
// null versus empty lists, and writing back in the documented key order.
#include "domain/models/courses/comment.h"
#include "domain/models/courses/comments_model.h"
#include "domain/models/courses/course.h"
#include "domain/models/courses/courses_model.h"
#include "domain/models/courses/online_student_model.h"

#include <QTest>

namespace {

ordered_json parse(const char* text)
{
    return ordered_json::parse(text);
}

// The text is compact, leaves non-ASCII letters unescaped and lists keys in the order they were
// inserted. One string comparison therefore checks values, nulls and key order together.
QString dump(const ordered_json& j)
{
    return QString::fromStdString(j.dump());
}

} // namespace

// Each test is self-contained: it parses a JSON text, hands it to a record's fromJson, then checks
// the fields or the text that toJson gives back. Inputs with several cases sit in _data slots,
// which Qt Test pairs by name with the method that runs once per row. A change to a record's keys,
// their order or their null handling has to be matched here, because the expected texts are
// compared character by character.
class TestCourseModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A flag has three states: is_enrolled is sent as false and stays a set optional, while
    // is_added_cart is not sent and stays empty. Reading an empty flag as false would lose that
    // difference.
    void minimalCourse()
    {
        const Course c = Course::fromJson(parse(R"({"id":"7","price":150,"is_enrolled":false})"));
        QCOMPARE(c.id.value(), QStringLiteral("7"));
        // This comes first because using -> on an empty optional is undefined; a failed QVERIFY
        // returns from the test before the next line runs.
        QVERIFY(c.price.has_value());
        QVERIFY(c.price->isInteger());
        QCOMPARE(c.price->toInt(), 150);
        QCOMPARE(c.isEnrolled, std::optional<bool>(false));
        QVERIFY(!c.isAddedCart.has_value());
        QVERIFY(!c.sections.has_value());
        QVERIFY(!c.instructor.has_value());
        QVERIFY(!c.rate.has_value());
        QVERIFY(!c.title.has_value());
        QVERIFY(!c.rateAvg.has_value());
    }

    // The result must equal a default-constructed Course, so the reader must not fill in values
    // such as 0, false or an empty list.
    void emptyCourseIsAllNull()
    {
        const Course fromEmpty = Course::fromJson(ordered_json::object());
        QCOMPARE(fromEmpty, Course {});
        // Explicit nulls are the same as absent keys.
        const Course fromNulls = Course::fromJson(parse(
            R"({"id":null,"price":null,"is_enrolled":null,"rate":null,"instructor":null,"sections":null})"));
        QCOMPARE(fromNulls, Course {});
    }

    // An empty list and no list are different states, and both survive writing: [] is read as a
    // set but empty list and written as [], while a missing key leaves the optional unset and the
    // key out of the output.
    void sectionsEmptyVersusAbsent()
    {
        const Course empty = Course::fromJson(parse(R"({"sections":[]})"));
        QVERIFY(empty.sections.has_value());
        QVERIFY(empty.sections->empty());
        QCOMPARE(dump(empty.toJson()["sections"]), QStringLiteral("[]"));

        const Course absent = Course::fromJson(parse(R"({"id":"1"})"));
        QVERIFY(!absent.sections.has_value());
        QVERIFY(!absent.toJson().contains("sections"));
    }

    // The sort values run against the array order: sections arrive as 2 then 1, lessons as 3 then
    // 1. The reader keeps the array order and treats sort as plain data, so code that wants the
    // sorted order cannot rely on fromJson for it.
    void sectionsKeepServerOrder()
    {
        const Course c = Course::fromJson(parse(R"({"sections":[
            {"title":"ب","sort":2,"lessons":[{"id":"9","sort":3},{"id":"4","sort":1}]},
            {"title":"أ","sort":1}]})"));
        QCOMPARE(c.sections->size(), std::size_t(2));
        QCOMPARE(c.sections->at(0).sort.value(), 2);
        QCOMPARE(c.sections->at(0).lessons->at(0).id.value(), QStringLiteral("9"));
        QCOMPARE(c.sections->at(0).lessons->at(1).id.value(), QStringLiteral("4"));
        QVERIFY(!c.sections->at(1).lessons.has_value());
        // "title" and "sort" always written, "lessons" only when there are some.
        QCOMPARE(dump(c.sections->at(1).toJson()), QStringLiteral(R"({"title":"أ","sort":1})"));
        QCOMPARE(dump(Sections {}.toJson()), QStringLiteral(R"({"title":null,"sort":null})"));
    }

    // The flag goes one way: a course that is written and read again comes back with it empty,
    // whatever it was before.
    void addedCartIsReadButNotWritten()
    {
        const Course c = Course::fromJson(parse(R"({"id":"3","is_added_cart":true})"));
        QCOMPARE(c.isAddedCart, std::optional<bool>(true));
        QVERIFY(!c.toJson().contains("is_added_cart"));
    }

    // The written text shows which kind of number was read. A reader that put everything into a
    // double would write 150 as 150.0, and one that used integers would cut 99.5 to 99.
    void integerAndDecimalStayDistinct_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<QString>("written");
        QTest::newRow("integer 150") << R"({"price":150})" << true << "150";
        QTest::newRow("decimal 150.0") << R"({"price":150.0})" << false << "150.0";
        QTest::newRow("decimal 99.5") << R"({"price":99.5})" << false << "99.5";
        QTest::newRow("zero") << R"({"price":0})" << true << "0";
    }

    void integerAndDecimalStayDistinct()
    {
        QFETCH(QString, input);
        QFETCH(bool, integer);
        QFETCH(QString, written);
        const Course c = Course::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(c.price->isInteger(), integer);
        QCOMPARE(dump(c.toJson()["price"]), written);
    }

    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; a detour through
    // double would turn it into 9007199254740992. The count of -3 shows that the reader checks the
    // type and not the sign.
    void sixtyFourBitIntegers()
    {
        const Course c = Course::fromJson(parse(R"({"comments_count":9007199254740993,"lessons_count":-3})"));
        QCOMPARE(c.commentsCount.value(), std::int64_t(9007199254740993LL));
        QCOMPARE(c.lessonsCount.value(), std::int64_t(-3));
        QCOMPARE(dump(c.toJson()["comments_count"]), QStringLiteral("9007199254740993"));
    }

    // Each row is valid JSON with one value of the wrong type, at the top level or nested. No
    // conversion is tried, so text that looks like a number, 1 for a flag and an object in place
    // of a list are all errors.
    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("price as text") << R"({"price":"150"})";
        QTest::newRow("lessons_count 3.5") << R"({"lessons_count":3.5})";
        // A decimal with a whole value is still refused for an integer field. The JSON library
        // would convert it to 3 on request, so the reader has to look at the stored kind before it
        // takes the value.
        QTest::newRow("lessons_count 3.0") << R"({"lessons_count":3.0})";
        QTest::newRow("id as integer") << R"({"id":7})";
        QTest::newRow("is_enrolled as text") << R"({"is_enrolled":"true"})";
        QTest::newRow("is_added_cart as 1") << R"({"is_added_cart":1})";
        QTest::newRow("rate not an object") << R"({"rate":5})";
        QTest::newRow("rate count as text") << R"({"rate":{"five_stars_count":"2"}})";
        QTest::newRow("instructor rating as text") << R"({"instructor":{"rating":"4.5"}})";
        QTest::newRow("instructor id as integer") << R"({"instructor":{"id":3}})";
        QTest::newRow("sections not an array") << R"({"sections":{}})";
        QTest::newRow("section not an object") << R"({"sections":[1]})";
        QTest::newRow("lesson is_free as 1") << R"({"sections":[{"lessons":[{"is_free":1}]}]})";
        QTest::newRow("section sort as text") << R"({"sections":[{"sort":"1"}]})";
        // The valid rating would replace rate_avg, yet the text in rate_avg still fails the
        // course: both keys are type-checked, even the one whose value is not kept.
        QTest::newRow("rate_avg as text") << R"({"rate_avg":"4.5","rating":4})";
        QTest::newRow("rating as text") << R"({"rating":"4"})";
        QTest::newRow("hours as flag") << R"({"hours":true})";
    }

    void wrongTypesFail()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Course::fromJson(ordered_json::parse(input.toStdString())));
    }

    // One wrong field rejects the whole page. The course with id 1 is valid, but the text price of
    // the second one throws, and the caller gets no partial list. The last case shows the same for
    // a wrong type in meta.
    void aBadCourseFailsItsPage()
    {
        const auto page
            = parse(R"({"data":[{"id":"1","price":100},{"id":"2","price":"150"}],"meta":{"total":2}})");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CoursesModel::fromJson(page));
        const auto countPage = parse(R"({"data":[{"id":"1","lessons_count":3.5}]})");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CoursesModel::fromJson(countPage));
        QVERIFY_THROWS_EXCEPTION(
            JsonTypeError, CoursesModel::fromJson(parse(R"({"data":[{"id":"1"}],"meta":{"total":"2"}})")));
    }

    // The average is read from "rate_avg" and then from "rating" into the same field.
    void rateAverageKey_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written"); // the "rate_avg" written back
        QTest::newRow("rating only") << R"({"rating":4.26})"
                                     << "4.26";
        QTest::newRow("integer rating") << R"({"rating":4})"
                                        << "4";
        // With no rating, the second read stores an empty value over 3.5. Since toJson writes
        // rate_avg and never rating, a course that is written and read again loses its average.
        QTest::newRow("rate_avg only is dropped") << R"({"rate_avg":3.5})"
                                                  << "null";
        QTest::newRow("both: rating wins") << R"({"rate_avg":3.5,"rating":4.5})"
                                           << "4.5";
        QTest::newRow("rating wins in either key order") << R"({"rating":2,"rate_avg":3.5})"
                                                         << "2";
        // A null rating acts like a missing one and clears the 3.5 in the same way.
        QTest::newRow("rating null drops rate_avg") << R"({"rate_avg":3.5,"rating":null})"
                                                    << "null";
        QTest::newRow("neither") << R"({})"
                                 << "null";
    }

    void rateAverageKey()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const Course c = Course::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(dump(c.toJson()["rate_avg"]), written);
        QVERIFY(!c.toJson().contains("rating"));
    }

    // The input also has is_added_cart, which must not show up in the output, and an instructor
    // with only two keys, whose other six come back as null. Nested records have their own order:
    // the lesson arrives as is_free, sort, time, title, id and leaves as id, title, time, sort,
    // is_free.
    void courseKeyOrder()
    {
        // Keys arrive shuffled; the written object follows the documented order.
        const Course c = Course::fromJson(parse(R"({
            "sections":[{"sort":1,"title":"S","lessons":[{"is_free":true,"sort":1,"time":"10:00","title":"L","id":"5"}]}],
            "rate":{"avg_rate":4.5,"one_stars_count":0,"five_stars_count":3},
            "instructor":{"name":"م","id":"2"},
            "rating":4.5,"comments_count":2,"is_enrolled":true,"link":"course_share/1","lessons_count":12,
            "hours":10.5,"price":150,"telegram_link":"t","whatsapp_link":"w","cover_type":"image",
            "cover_video":"v","cover_image":"i","description":"d","title":"T","id":"1","is_added_cart":false})"));
        const QString expected = QStringLiteral(
            R"({"id":"1","title":"T","description":"d","cover_image":"i","cover_video":"v","cover_type":"image",)"
            R"("whatsapp_link":"w","telegram_link":"t","price":150,"hours":10.5,"lessons_count":12,"link":"course_share/1",)"
            R"("is_enrolled":true,"comments_count":2,"rate_avg":4.5,)"
            R"("instructor":{"id":"2","name":"م","image":null,"bio":null,"rating":null,"courses_count":null,"reviews_count":null,"students_count":null},)"
            R"("rate":{"five_stars_count":3,"four_stars_count":null,"three_stars_count":null,"two_stars_count":null,"one_stars_count":0,"avg_rate":4.5},)"
            R"("sections":[{"title":"S","sort":1,"lessons":[{"id":"5","title":"L","time":"10:00","sort":1,"is_free":true}]}]})");
        QCOMPARE(dump(c.toJson()), expected);
    }

    // Empty scalars are written as null, but instructor, rate and sections are left out
    // altogether. A consumer can count on the fifteen keys listed here and must test for the other
    // three.
    void emptyCourseWritesScalarKeysOnly()
    {
        QCOMPARE(
            dump(Course {}.toJson()),
            QStringLiteral(
                R"({"id":null,"title":null,"description":null,"cover_image":null,"cover_video":null,)"
                R"("cover_type":null,"whatsapp_link":null,"telegram_link":null,"price":null,"hours":null,)"
                R"("lessons_count":null,"link":null,"is_enrolled":null,"comments_count":null,"rate_avg":null})"));
    }

    void instructorWritesAllEightKeys_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("empty")
            << "{}"
            << R"({"id":null,"name":null,"image":null,"bio":null,"rating":null,"courses_count":null,"reviews_count":null,"students_count":null})";
        // The eight known keys arrive in exactly the reverse of the written order. The unknown
        // email is dropped without an error, and the rating stays 4.0 instead of becoming 4.
        QTest::newRow("full, shuffled, extra key")
            << R"({"students_count":40,"reviews_count":3,"courses_count":2,"rating":4.0,"bio":"b","image":"p.png","name":"n","id":"9","email":"x"})"
            << R"({"id":"9","name":"n","image":"p.png","bio":"b","rating":4.0,"courses_count":2,"reviews_count":3,"students_count":40})";
    }

    void instructorWritesAllEightKeys()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(dump(Instructor::fromJson(ordered_json::parse(input.toStdString())).toJson()), output);
    }

    // The five counts and averages that were not sent are written as null and not as 0, which
    // would read as a real result.
    void rateWritesAllSixKeys()
    {
        QCOMPARE(
            dump(Rate::fromJson(parse(R"({"two_stars_count":1})")).toJson()),
            QStringLiteral(
                R"({"five_stars_count":null,"four_stars_count":null,"three_stars_count":null,"two_stars_count":1,"one_stars_count":null,"avg_rate":null})"));
    }

    // A flag that is set to false must come out as false, not as null.
    void lessonsWritesAllFiveKeys()
    {
        QCOMPARE(dump(Lessons::fromJson(parse(R"({"is_free":false})")).toJson()),
                 QStringLiteral(R"({"id":null,"title":null,"time":null,"sort":null,"is_free":false})"));
    }

    // The parts arrive as meta, links, data and leave as data, links, meta. Courses keep their
    // array order, b before a. The page's status and the first key in links have no place in the
    // written form and vanish without an error.
    void coursesModelPage()
    {
        const CoursesModel m = CoursesModel::fromJson(parse(R"({
            "meta":{"current_page":1,"total":2,"per_page":10},
            "links":{"first":"f","url":"u","label":"l","active":true},
            "data":[{"id":"b"},{"id":"a"}],
            "status":true})"));
        QCOMPARE(m.data->size(), std::size_t(2));
        QCOMPARE(m.data->at(0).id.value(), QStringLiteral("b"));
        QCOMPARE(m.data->at(1).id.value(), QStringLiteral("a"));
        QCOMPARE(m.meta->total.value(), 2);
        QCOMPARE(m.links->url.value(), QStringLiteral("u"));
        const ordered_json out = m.toJson();
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys << QString::fromStdString(it.key());
        // This check also protects the lines below: out is const, and indexing a const JSON object
        // with a missing key is undefined, so data and links must be known to exist.
        QCOMPARE(keys, QStringList({ "data", "links", "meta" }));
        QCOMPARE(dump(out["links"]), QStringLiteral(R"({"url":"u","label":"l","active":true})"));
        QCOMPARE(dump(out["data"][0]["id"]), QStringLiteral(R"("b")"));
    }

    // A page treats its parts differently from a record's scalars: a missing part is left out, not
    // written as null. A list that is set but empty still counts as present and is written as [].
    void coursesModelWritesOnlyPresentParts()
    {
        const CoursesModel empty = CoursesModel::fromJson(ordered_json::object());
        QVERIFY(!empty.data.has_value());
        QCOMPARE(dump(empty.toJson()), QStringLiteral("{}"));
        const CoursesModel emptyData = CoursesModel::fromJson(parse(R"({"data":[]})"));
        QVERIFY(emptyData.data.has_value() && emptyData.data->empty());
        QCOMPARE(dump(emptyData.toJson()), QStringLiteral(R"({"data":[]})"));
    }

    // A comment writes its four keys in their order, nulls included, and keeps the rating's kind.
    void commentRoundTrip_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << R"({"comment":"ممتاز","rate":5,"profile":"uploads/a.png","name":"سارة"})"
                               << R"({"name":"سارة","profile":"uploads/a.png","rate":5,"comment":"ممتاز"})";
        QTest::newRow("decimal rating") << R"({"name":"علي","rate":4.5})"
                                        << R"({"name":"علي","profile":null,"rate":4.5,"comment":null})";
        QTest::newRow("rating 4.0 stays decimal")
            << R"({"rate":4.0})"
            << R"({"name":null,"profile":null,"rate":4.0,"comment":null})";
        QTest::newRow("empty") << "{}"
                               << R"({"name":null,"profile":null,"rate":null,"comment":null})";
        QTest::newRow("explicit nulls") << R"({"name":null,"profile":null,"rate":null,"comment":null})"
                                        << R"({"name":null,"profile":null,"rate":null,"comment":null})";
        // An empty text is a value of its own: it stays empty text and does not turn into null,
        // just as a rating of 0 stays 0.
        QTest::newRow("empty texts kept") << R"({"name":"","profile":"","rate":0,"comment":""})"
                                          << R"({"name":"","profile":"","rate":0,"comment":""})";
    }

    // The output is read once more and must give an equal Comment, so what toJson writes has to be
    // enough to rebuild the record. A course gives no such guarantee, as its average and cart flag
    // show.
    void commentRoundTrip()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const Comment c = Comment::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(QString::fromStdString(c.toJson().dump()), written);
        QCOMPARE(Comment::fromJson(c.toJson()), c);
    }

    // Types are checked in both directions, text for a number and a number for text. A flag is
    // refused as a rating too, so true does not pass as 1.
    void commentWrongTypesFail_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("rate as text") << R"({"rate":"5"})";
        QTest::newRow("rate as flag") << R"({"rate":true})";
        QTest::newRow("name as number") << R"({"name":7})";
        QTest::newRow("profile as object") << R"({"profile":{}})";
        QTest::newRow("comment as list") << R"({"comment":["a"]})";
    }

    void commentWrongTypesFail()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Comment::fromJson(ordered_json::parse(input.toStdString())));
    }

    // Both kinds of rating sit in one list: 3 stays an integer and 4.5 a decimal, so the kind is
    // kept per comment. The null name of the second comment stays an empty optional.
    void commentsPage()
    {
        const CommentsModel m = CommentsModel::fromJson(parse(R"({
            "status":true,
            "meta":{"current_page":2,"total":15,"per_page":10},
            "data":[{"name":"ب","rate":3},{"name":null,"rate":4.5,"comment":"حسن"}],
            "links":{"url":"u"}})"));
        QCOMPARE(m.data->size(), std::size_t(2));
        QCOMPARE(m.data->at(0).name.value(), QStringLiteral("ب"));
        QVERIFY(m.data->at(0).rate->isInteger());
        QVERIFY(!m.data->at(1).name.has_value());
        QCOMPARE(m.data->at(1).rate->toDouble(), 4.5);
        QCOMPARE(m.meta->total.value(), 15);
        const ordered_json out = m.toJson();
        QStringList keys;
        for (auto it = out.begin(); it != out.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({ "data", "links", "meta" }));
        QCOMPARE(dump(out["data"][1]),
                 QStringLiteral(R"({"name":null,"profile":null,"rate":4.5,"comment":"حسن"})"));
    }

    // A null part acts like a missing key, so the first two rows both give an empty object.
    void commentsPageWritesOnlyPresentParts_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("nothing") << "{}"
                                 << "{}";
        QTest::newRow("nulls") << R"({"data":null,"links":null,"meta":null})"
                               << "{}";
        QTest::newRow("empty list") << R"({"data":[]})"
                                    << R"({"data":[]})";
    }

    void commentsPageWritesOnlyPresentParts()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const CommentsModel m = CommentsModel::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(dump(m.toJson()), written);
    }

    // The rows break the page at different depths: a field of the second comment, the list itself,
    // an item of the list and a count in meta. An empty data list does not keep meta from being
    // checked.
    void aBadCommentFailsItsPage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("rate as text") << R"({"data":[{"rate":5},{"rate":"4"}]})";
        QTest::newRow("data not a list") << R"({"data":{}})";
        QTest::newRow("comment not an object") << R"({"data":["ممتاز"]})";
        QTest::newRow("meta total as text") << R"({"data":[],"meta":{"total":"2"}})";
    }

    void aBadCommentFailsItsPage()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError,
                                 CommentsModel::fromJson(ordered_json::parse(input.toStdString())));
    }

    // A student is written with two keys only; the id and email in the last row are ignored on
    // reading and cannot be recovered from the record's output.
    void studentRoundTrip_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole") << R"({"profile":"uploads/students/1.png","name":"ريم"})"
                               << R"({"name":"ريم","profile":"uploads/students/1.png"})";
        QTest::newRow("empty") << "{}"
                               << R"({"name":null,"profile":null})";
        QTest::newRow("extra keys dropped") << R"({"name":"فهد","id":4,"email":"x@y"})"
                                            << R"({"name":"فهد","profile":null})";
    }
    void studentRoundTrip()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const OnlineStudentData s = OnlineStudentData::fromJson(ordered_json::parse(input.toStdString()));
        QCOMPARE(dump(s.toJson()), written);
        QCOMPARE(OnlineStudentData::fromJson(s.toJson()), s);
    }

    // The value -1 keeps a missing list apart from a list of 0 students. In the first row meta is
    // written with all seven keys although only total was sent, while links, which was not sent,
    // is left out.
    void studentsPage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("students"); // -1: no list
        QTest::addColumn<QString>("written");
        QTest::newRow("a page") << R"({"data":[{"name":"أ"},{"profile":"p.png"}],"meta":{"total":2}})" << 2
                                << R"({"data":[{"name":"أ","profile":null},{"name":null,"profile":"p.png"}],)"
                                   R"("meta":{"current_page":null,"from":null,"last_page":null,)"
                                   R"("path":null,"per_page":null,"to":null,"total":2}})";
        QTest::newRow("nulls") << R"({"data":null,"links":null,"meta":null})" << -1 << "{}";
        QTest::newRow("empty list") << R"({"data":[]})" << 0 << R"({"data":[]})";
    }
    void studentsPage()
    {
        QFETCH(QString, input);
        QFETCH(int, students);
        QFETCH(QString, written);
        const OnlineStudentModel m = OnlineStudentModel::fromJson(ordered_json::parse(input.toStdString()));
        // The optional is tested before its size is read, and the cast gives both branches the int
        // type of the column.
        QCOMPARE(m.data ? int(m.data->size()) : -1, students);
        QCOMPARE(dump(m.toJson()), written);
    }

    // In the first row the first student is valid, so the error has to come from the second item.
    void aBadStudentFailsItsPage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("name as number") << R"({"data":[{"name":"a"},{"name":5}]})";
        QTest::newRow("profile as object") << R"({"data":[{"profile":{}}]})";
        QTest::newRow("data not a list") << R"({"data":{}})";
        QTest::newRow("student not an object") << R"({"data":["ريم"]})";
    }
    void aBadStudentFailsItsPage()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError,
                                 OnlineStudentModel::fromJson(ordered_json::parse(input.toStdString())));
    }
};

// This main runs the tests under a QCoreApplication, so no display is needed. The moc include
// after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCourseModels)
#include "tst_course_models.moc"
