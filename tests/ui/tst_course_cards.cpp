/*
 * Builds the three card widgets from courses parsed out of literal JSON and checks their strings,
 * one rendered picture and the route a click pushes. init() sets up the client environment and
 * turns Utiles::isEnabled on before a test, and cleanup() tears the environment down. A function
 * ending in _data() fills a table whose columns the function of the same name reads back with
 * QFETCH, so column names and types must agree on both sides. The tap test reads its result from
 * the navigator in m_env, which records the last route name and its arguments.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/utiles.h"
#include "domain/models/courses/course.h"
#include "presentation/app/my_app.h"
#include "presentation/shared/course_item.h"
#include "presentation/shared/new_course_item_horizontal.h"
#include "presentation/shared/new_course_item_vertical.h"
#include "support/client_env.h"

#include <QTest>

// The three course cards: the texts they build from a course, the feature switch, and the tap that
// opens the course.
class TestCourseCards : public QObject
{
    Q_OBJECT

private:
    ClientEnv m_env;

    // Parsing keeps 150 an integer and 150.0 a floating-point number, a difference the price rows
    // of texts_data() depend on.
    static Course course(const char* json) { return Course::fromJson(ordered_json::parse(json)); }

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
    }

    void init()
    {
        // The cards make no server calls; covers without an address fail at once.
        m_env.setUp(QStringLiteral("http://127.0.0.1:9/api/v1/"));
        // This flag is static, so a change outlives the test that made it. Setting it here
        // restores it even when switchOffHidesOnlyTheRowPrice() stops early at a failed check.
        Utiles::isEnabled = true;
    }

    void cleanup() { m_env.tearDown(); }

    void texts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("rowLessons");
        QTest::addColumn<QString>("verticalLessons");
        // The rating is rounded to one decimal, so 4.26 reads 4.3, while an integer price gets no
        // decimals.
        QTest::newRow("integer price, 4.26, 12 lessons")
            << R"({"id":"7","title":"Qt","price":150,"rating":4.26,"lessons_count":12})"
            << "150 ريال"
            << "4.3"
            << "12 دروس"
            << "12 دروس";
        // The price keeps the form it has in the JSON, so 150.0 does not shrink to 150. With no
        // count, the row card leaves the number out and keeps the leading space, while the
        // vertical card writes 0.
        QTest::newRow("decimal 150.0, integer rating 4, no count")
            << R"({"id":"8","title":"Qt","price":150.0,"rating":4})"
            << "150.0 ريال"
            << "4.0"
            << " دروس"
            << "0 دروس";
        QTest::newRow("99.5, no rating") << R"({"id":"9","price":99.5,"lessons_count":3})"
                                         << "99.5 ريال"
                                         << "0.0"
                                         << "3 دروس"
                                         << "3 دروس";
        // A missing price leaves just the space and the currency, unlike a price of 0, which is
        // written as a number.
        QTest::newRow("no price") << R"({"id":"10","rating":5})"
                                  << " ريال"
                                  << "5.0"
                                  << " دروس"
                                  << "0 دروس";
        // The rating is read from "rating"; "rate_avg" alone gives nothing.
        QTest::newRow("rate_avg without rating") << R"({"id":"11","price":0,"rate_avg":3.5})"
                                                 << "0 ريال"
                                                 << "0.0"
                                                 << " دروس"
                                                 << "0 دروس";
    }

    void texts()
    {
        QFETCH(QString, json);
        QFETCH(QString, price);
        QFETCH(QString, rating);
        QFETCH(QString, rowLessons);
        QFETCH(QString, verticalLessons);
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while the JSON is parsed.
        const Course c = course(json.toUtf8().constData());

        CourseItem row(c);
        const CourseItem::Texts t = row.texts();
        QCOMPARE(t.price, price);
        QVERIFY(t.priceShown);
        QCOMPARE(t.lessons, rowLessons);

        NewCourseItemHorizontal home(c);
        QCOMPARE(home.priceText(), price);
        QCOMPARE(home.ratingText(), rating);

        // The instructor page's card shows the course's own rating and price, like the home card.
        NewCourseItemVertical vertical(c);
        QCOMPARE(vertical.priceText(), price);
        QCOMPARE(vertical.ratingText(), rating);
        QCOMPARE(vertical.lessonsText(), verticalLessons);
    }

    void titleAndDescriptionOfTheRow()
    {
        // Inside the raw string, \n is a JSON escape. The parser turns it into a real line break,
        // which the row then shows as a space.
        const Course c = course(R"({"id":"1","title":"مقدمة","description":"سطر أول\nسطر ثان"})");
        CourseItem row(c);
        QCOMPARE(row.texts().title, QStringLiteral("مقدمة"));
        QCOMPARE(row.texts().description, QStringLiteral("سطر أول سطر ثان"));
        // The braces matter: with Course() this line would declare a function instead of a card.
        CourseItem empty(Course {});
        QCOMPARE(empty.texts().title, QString());
        QCOMPARE(empty.texts().description, QString());
    }

    void switchOffHidesOnlyTheRowPrice()
    {
        // The reference picture has to be taken while the switch is still on. A second card is
        // built after the change, so the test does not rely on an existing card noticing it.
        const Course c = course(R"({"id":"7","title":"Qt","price":150,"lessons_count":12})");
        CourseItem withPrice(c);
        withPrice.resize(700, withPrice.sizeHint().height());
        const QImage shownWithPrice = withPrice.grab().toImage();

        Utiles::isEnabled = false;
        CourseItem row(c);
        row.resize(700, row.sizeHint().height());
        QVERIFY(!row.texts().priceShown);
        QCOMPARE(row.texts().price, QString());
        // What is painted changes too: the price is gone from the row.
        QVERIFY(row.grab().toImage() != shownWithPrice);

        NewCourseItemHorizontal home(c);
        QCOMPARE(home.priceText(), QStringLiteral("150 ريال"));
        auto* badge = home.findChild<QWidget*>(QStringLiteral("priceBadge"));
        QVERIFY(badge);
        // home is never shown, so isVisible() would be false here in any case. isVisibleTo() tells
        // whether the badge would appear once home does.
        QVERIFY(badge->isVisibleTo(&home));
    }

    void instructorLine_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no instructor") << R"({"id":"1"})"
                                       << "غير معروف";
        QTest::newRow("instructor without name") << R"({"id":"1","instructor":{"id":"4"}})"
                                                 << "غير معروف";
        QTest::newRow("named instructor") << R"({"id":"1","instructor":{"id":"4","name":"أحمد"}})"
                                          << "أحمد";
    }

    void instructorLine()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        NewCourseItemHorizontal home(course(json.toUtf8().constData()));
        QCOMPARE(home.instructorText(), shown);
    }

    void tapOpensTheCourse_data()
    {
        // Selects the card class: 0 is CourseItem, 1 is NewCourseItemHorizontal and 2 is
        // NewCourseItemVertical.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::newRow("row") << 0 << R"({"id":"7","title":"Qt"})"
                             << "7";
        QTest::newRow("row without id") << 0 << R"({"title":"Qt"})"
                                        << "";
        QTest::newRow("home card") << 1 << R"({"id":"12"})"
                                   << "12";
        QTest::newRow("home card without id") << 1 << R"({"title":"x"})"
                                              << "";
        QTest::newRow("instructor card") << 2 << R"({"id":"3"})"
                                         << "3";
        QTest::newRow("instructor card without id") << 2 << R"({})"
                                                    << "";
    }

    void tapOpensTheCourse()
    {
        QFETCH(int, kind);
        QFETCH(QString, json);
        QFETCH(QString, id);
        const Course c = course(json.toUtf8().constData());
        std::unique_ptr<QWidget> card;
        if (kind == 0)
            card = std::make_unique<CourseItem>(c);
        else if (kind == 1)
            card = std::make_unique<NewCourseItemHorizontal>(c);
        else
            card = std::make_unique<NewCourseItemVertical>(c);
        // The minimum of 300 by 120 gives the card a real area even if its size hint is small or
        // invalid, so the click in the middle lands inside it.
        card->resize(qMax(card->sizeHint().width(), 300), qMax(card->sizeHint().height(), 120));
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTest::mouseClick(card.get(), Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        QCOMPARE(m_env.navigator.lastPushed, Routes::courseDetails);
        // The pointer form of any_cast gives null when the stored type differs, so wrong arguments
        // fail the next check instead of throwing.
        const auto* args = std::any_cast<CourseDetailsArgs>(&m_env.navigator.lastArguments);
        QVERIFY(args);
        // A course without an id still opens the page, with an empty string as the id.
        QCOMPARE(args->id, id);
    }
};

QTEST_MAIN(TestCourseCards)
#include "tst_course_cards.moc"
