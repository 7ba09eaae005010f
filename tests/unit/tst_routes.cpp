/*
 * Checks how a route name and an optional argument become a Route. getRoute() looks the name up,
 * applies that route's rule for its argument, and returns an id with a typed argument that
 * arg<T>() gives as a pointer, null when the type does not match. Depending on the route, a
 * missing argument is replaced by a default, left absent, or turns the result into unknown. idOf()
 * does the name lookup alone, so it can know a name for which getRoute() still answers unknown.
 */
#include "core/routes/route_generator.h"

#include <QLoggingCategory>
#include <QSet>
#include <QTest>

// The test tables below hold RouteId values in columns, which requires the type to be known to
// Qt's metatype system.
Q_DECLARE_METATYPE(RouteId)

class TestRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<RouteId>("id");
        // This name has no leading slash, unlike the other known names; names are matched exactly
        // as written.
        QTest::newRow("splash") << "splash" << RouteId::splash;
        QTest::newRow("layout") << "/layout" << RouteId::layout;
        QTest::newRow("auth") << "/authScreen" << RouteId::authScreen;
        QTest::newRow("register") << "/registerScreen" << RouteId::registerScreen;
        // The spelling "banck" is part of the name callers pass, so changing it on one side only
        // would make the route unknown.
        QTest::newRow("bank") << "/banckScreen" << RouteId::banckScreen;
        QTest::newRow("mentors") << "/mentors" << RouteId::mentors;
        // Matching respects case and the leading slash: "/Layout" and "layout" both miss
        // "/layout".
        QTest::newRow("case differs") << "/Layout" << RouteId::unknown;
        QTest::newRow("case differs 2") << "/authscreen" << RouteId::unknown;
        QTest::newRow("no slash") << "layout" << RouteId::unknown;
        // The name is in the table that idOf() reads, yet getRoute() without an argument gives
        // unknown for it.
        QTest::newRow("reserved video page") << "/videoPlayer" << RouteId::unknown;
        QTest::newRow("empty") << "" << RouteId::unknown;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(RouteId, id);
        QCOMPARE(RouteGenerator::getRoute({ name, {} }).id, id);
    }

    void everyTableNameResolves()
    {
        // A handwritten copy of the names, so a renamed or dropped route shows up here. A new
        // route needs its name added and both counts raised.
        const QStringList all = { "splash",
                                  "/layout",
                                  "/forgetPass",
                                  "/mentorDetails",
                                  "/mentors",
                                  "/changePassword",
                                  "/authScreen",
                                  "/registerScreen",
                                  "/loginSeparate",
                                  "/registerSeparate",
                                  "/categoriesScreen",
                                  "/coursesScreen",
                                  "/resetPassword",
                                  "/onboarding",
                                  "/updateUserData",
                                  "/cart",
                                  "/courseDetails",
                                  "/transactionDetails",
                                  "/transactions",
                                  "/linkRolls",
                                  "/lesson",
                                  "/contactUs",
                                  "/assignments",
                                  "/questions",
                                  "/otpScreen",
                                  "/cmsPage",
                                  "/notification",
                                  "/banckScreen",
                                  "/studentEnrollments",
                                  "/userProfile",
                                  "/payment",
                                  "/myDevices",
                                  "/askQuestion",
                                  "/videoPlayer",
                                  "/pdfReader",
                                  "/webPage",
                                  "/sheet" };
        QCOMPARE(all.size(), 37);
        QSet<int> ids;
        for (const QString& n : all) {
            // Uses idOf() and not getRoute(), because names such as "/sheet" would give unknown
            // here for want of an argument.
            const RouteId id = RouteGenerator::idOf(n);
            QVERIFY2(id != RouteId::unknown, qPrintable(n));
            ids.insert(int(id));
        }
        // The set drops duplicates, so fewer than 37 ids would mean that two names share one.
        QCOMPARE(ids.size(), 37);
    }

    void layoutTab_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("tab");
        // Tabs count from 0: without an argument the first is opened, and the third is passed as
        // 2.
        QTest::newRow("absent") << false << 0;
        QTest::newRow("third tab") << true << 2;
    }

    void layoutTab()
    {
        QFETCH(bool, given);
        QFETCH(int, tab);
        const Route r
            = RouteGenerator::getRoute({ QStringLiteral("/layout"), given ? std::any(2) : std::any() });
        QCOMPARE(r.id, RouteId::layout);
        // The pointer is checked before it is read, so a missing argument fails the test instead
        // of crashing it.
        QVERIFY(r.arg<int>());
        QCOMPARE(*r.arg<int>(), tab);
    }

    void authTabs()
    {
        // The two names carry different default tabs, 0 and 1, when no argument is given.
        QCOMPARE(*RouteGenerator::getRoute({ QStringLiteral("/authScreen"), {} }).arg<int>(), 0);
        QCOMPARE(*RouteGenerator::getRoute({ QStringLiteral("/registerScreen"), {} }).arg<int>(), 1);
    }

    void coursesScreenDefaultsToAll()
    {
        // Without an argument the route still gets a CoursesScreenArgs, with mode "all" and no
        // category, so the screen need not handle a null pointer.
        const Route none = RouteGenerator::getRoute({ QStringLiteral("/coursesScreen"), {} });
        QCOMPARE(*none.arg<CoursesScreenArgs>()->mode, QStringLiteral("all"));
        QVERIFY(!none.arg<CoursesScreenArgs>()->categoryId);

        // Only the empty mode is filled in; the category passed with it must survive.
        const Route withoutMode = RouteGenerator::getRoute(
            { QStringLiteral("/coursesScreen"),
              CoursesScreenArgs { QStringLiteral("12"), QStringLiteral("N"), {} } });
        QCOMPARE(*withoutMode.arg<CoursesScreenArgs>()->mode, QStringLiteral("all"));
        QCOMPARE(*withoutMode.arg<CoursesScreenArgs>()->categoryId, QStringLiteral("12"));

        const Route featured = RouteGenerator::getRoute(
            { QStringLiteral("/coursesScreen"), CoursesScreenArgs { {}, {}, QStringLiteral("featured") } });
        QCOMPARE(*featured.arg<CoursesScreenArgs>()->mode, QStringLiteral("featured"));
    }

    void registerSeparateIgnoresOtherArguments()
    {
        const Route with = RouteGenerator::getRoute(
            { QStringLiteral("/registerSeparate"), RegisterSeparateArgs { QStringLiteral("ABC123") } });
        QCOMPARE(with.id, RouteId::registerSeparate);
        QCOMPARE(with.arg<RegisterSeparateArgs>()->referralCode, QStringLiteral("ABC123"));
        // A QString is not a RegisterSeparateArgs, and std::any does not convert. The route still
        // opens, with a null argument, where "/sheet" or "/courseDetails" would become unknown
        // without theirs.
        const Route other
            = RouteGenerator::getRoute({ QStringLiteral("/registerSeparate"), QStringLiteral("x") });
        QCOMPARE(other.id, RouteId::registerSeparate);
        QVERIFY(!other.arg<RegisterSeparateArgs>());
    }

    void assignmentsTakeTheExamTheyOpen()
    {
        const Route given
            = RouteGenerator::getRoute({ QStringLiteral("/assignments"), ExamArgs { QStringLiteral("4") } });
        QCOMPARE(given.id, RouteId::assignments);
        QCOMPARE(given.arg<ExamArgs>()->id, QStringLiteral("4"));
        // No exam given still yields an ExamArgs, with an empty id, so "none chosen" is read from
        // the id and not from a null pointer.
        const Route none = RouteGenerator::getRoute({ QStringLiteral("/assignments"), {} });
        QCOMPARE(none.id, RouteId::assignments);
        QVERIFY(none.arg<ExamArgs>());
        QVERIFY(none.arg<ExamArgs>()->id.isEmpty());
    }

    void sheetNeedsItsSheet()
    {
        SheetData data;
        // The value 2 is a marker that shows the sheet came through the std::any unchanged.
        data.correctAnswers = 2;
        const Route given
            = RouteGenerator::getRoute({ QStringLiteral("/sheet"), SheetArgs { SheetModel { data } } });
        QCOMPARE(given.id, RouteId::sheet);
        QCOMPARE(given.arg<SheetArgs>()->sheet.data->correctAnswers, 2);
        // There is no default sheet, so the route cannot be opened without one.
        QCOMPARE(RouteGenerator::getRoute({ QStringLiteral("/sheet"), {} }).id, RouteId::unknown);
    }

    void mentorDetailsWithoutArgumentHasNoId()
    {
        const Route r = RouteGenerator::getRoute({ QStringLiteral("/mentorDetails"), {} });
        QCOMPARE(r.id, RouteId::mentorDetails);
        // The argument object itself is present; only its optional id is unset, and so it can be
        // read here without a null check.
        QVERIFY(!r.arg<MentorDetailsArgs>()->id);
    }

    void requiredArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withArgument");
        QTest::addColumn<RouteId>("id");
        QTest::newRow("course details with id") << "/courseDetails" << true << RouteId::courseDetails;
        QTest::newRow("course details without") << "/courseDetails" << false << RouteId::unknown;
        QTest::newRow("link rolls without") << "/linkRolls" << false << RouteId::unknown;
    }

    void requiredArgument()
    {
        QFETCH(QString, name);
        QFETCH(bool, withArgument);
        QFETCH(RouteId, id);
        // An empty std::any stands for "no argument", the same as {} in the other tests.
        std::any arg;
        if (withArgument)
            arg = CourseDetailsArgs { QStringLiteral("7") };
        const Route r = RouteGenerator::getRoute({ name, arg });
        QCOMPARE(r.id, id);
        // Only the course details row passes an argument, so the type can be fixed here; a row for
        // another route would need its own.
        if (withArgument)
            QCOMPARE(r.arg<CourseDetailsArgs>()->id, QStringLiteral("7"));
    }

    void logsTheRouteName()
    {
        // The debug category is switched on so that the message is really sent. Filter rules apply
        // to the whole process, so they are cleared again at the end.
        QLoggingCategory::setFilterRules(QStringLiteral("academy.route.debug=true"));
        // Must come before the call: it announces the message, and the test fails if exactly this
        // text does not arrive.
        QTest::ignoreMessage(QtDebugMsg, "Route: /mentors");
        RouteGenerator::getRoute({ QStringLiteral("/mentors"), {} });
        QLoggingCategory::setFilterRules(QString());
    }
};

QTEST_GUILESS_MAIN(TestRoutes)
#include "tst_routes.moc"
