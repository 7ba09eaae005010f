/*
 * Checks three rules that turn a course and the sign-in state into what a page shows. Qt Test runs
 * each method once per row of the _data slot with the matching name, and QFETCH picks the row's
 * values by column name. The star rows build a Number directly. The other two tests start from
 * JSON text and go through Course::fromJson, so false, null and absent flags reach the rules as
 * the reader delivers them.
 */
#include "domain/models/courses/course_details_rules.h"

#include <QTest>

#include <cmath>
#include <limits>

using Json = nlohmann::ordered_json;

namespace {
// A course as the server writes it, with only the given keys.
Course courseFrom(const char* json)
{
    return Course::fromJson(Json::parse(json));
}
} // namespace

// Test columns carry their values through the metatype system, and this macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(std::optional<Number>)
Q_DECLARE_METATYPE(course_details::RateForm)
Q_DECLARE_METATYPE(course_details::EnrolAction)

// What the course page offers from the course's flags and the sign-in: the stars of a rating, the
// rating tab's view and the enrolment prompt's button.
class TestCourseDetailsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fraction is cut, not rounded, so 3.6 gives 3. The result stays within 0 to 5: 9 gives 5
    // and -2 gives 0.
    void filledStars_data()
    {
        QTest::addColumn<std::optional<Number>>("rating");
        QTest::addColumn<int>("stars");
        QTest::newRow("absent") << std::optional<Number>() << 0;
        QTest::newRow("0") << std::optional(Number(std::int64_t(0))) << 0;
        QTest::newRow("0.5") << std::optional(Number(0.5)) << 0;
        QTest::newRow("1") << std::optional(Number(std::int64_t(1))) << 1;
        QTest::newRow("3.6 drops its fraction") << std::optional(Number(3.6)) << 3;
        QTest::newRow("4.5") << std::optional(Number(4.5)) << 4;
        QTest::newRow("4.0") << std::optional(Number(4.0)) << 4;
        QTest::newRow("5") << std::optional(Number(std::int64_t(5))) << 5;
        QTest::newRow("above five") << std::optional(Number(std::int64_t(9))) << 5;
        QTest::newRow("negative") << std::optional(Number(std::int64_t(-2))) << 0;
        QTest::newRow("not a number") << std::optional(Number(std::nan(""))) << 0;
        // Infinity gives 0 like NaN; it is not clamped to 5 as a large finite rating is.
        QTest::newRow("infinite") << std::optional(Number(std::numeric_limits<double>::infinity())) << 0;
    }

    void filledStars()
    {
        QFETCH(std::optional<Number>, rating);
        QFETCH(int, stars);
        QCOMPARE(course_details::filledStars(rating), stars);
    }

    // A visitor gets signIn whatever the flags say, even when enrolled. Once signed in, only a
    // flag of true gives form; false, null and absent all give enrol.
    void rateForm_data()
    {
        using course_details::RateForm;
        QTest::addColumn<QString>("course");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<RateForm>("form");
        QTest::newRow("visitor, enrolled") << R"({"is_enrolled":true})" << false << RateForm::signIn;
        QTest::newRow("visitor, not enrolled")
            << R"({"is_enrolled":false,"is_added_cart":false})" << false << RateForm::signIn;
        QTest::newRow("visitor, no flags") << "{}" << false << RateForm::signIn;
        QTest::newRow("signed in, enrolled")
            << R"({"is_enrolled":true,"is_added_cart":false})" << true << RateForm::form;
        QTest::newRow("signed in, not enrolled") << R"({"is_enrolled":false})" << true << RateForm::enrol;
        QTest::newRow("signed in, enrolment absent")
            << R"({"is_added_cart":true})" << true << RateForm::enrol;
        QTest::newRow("signed in, enrolment null") << R"({"is_enrolled":null})" << true << RateForm::enrol;
    }

    void rateForm()
    {
        QFETCH(QString, course);
        QFETCH(bool, signedIn);
        QFETCH(course_details::RateForm, form);
        // The temporary from toUtf8 lives until the whole expression ends, so the pointer stays
        // valid while courseFrom parses it.
        QCOMPARE(course_details::rateForm(courseFrom(course.toUtf8().constData()), signedIn), form);
    }

    // With is_enrolled false in each row, the cart flag alone decides. Null or absent gives none,
    // not addToCart, so the flag needs its three states.
    void enrolAction_data()
    {
        using course_details::EnrolAction;
        QTest::addColumn<QString>("course");
        QTest::addColumn<EnrolAction>("action");
        QTest::newRow("not in the cart")
            << R"({"is_enrolled":false,"is_added_cart":false})" << EnrolAction::addToCart;
        QTest::newRow("in the cart") << R"({"is_enrolled":false,"is_added_cart":true})"
                                     << EnrolAction::goToCart;
        QTest::newRow("cart flag absent") << R"({"is_enrolled":false})" << EnrolAction::none;
        QTest::newRow("cart flag null")
            << R"({"is_enrolled":false,"is_added_cart":null})" << EnrolAction::none;
    }

    void enrolAction()
    {
        QFETCH(QString, course);
        QFETCH(course_details::EnrolAction, action);
        QCOMPARE(course_details::enrolAction(courseFrom(course.toUtf8().constData())), action);
    }
};

QTEST_GUILESS_MAIN(TestCourseDetailsRules)
#include "tst_course_details_rules.moc"
