// The user's courses against the demo academy server: both tabs page by page, a purchase and an
// enrolment by code that make a course appear, progress that follows the lessons opened until the
// course moves to the finished tab, failures that end or fail a list, and where "continue" leads.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "data/sources/local/last_lessons.h"
#include "domain/models/courses/enrolment_texts.h"
#include "domain/repo/cart/cart_repo.h"
#include "domain/repo/courses/courses_repo.h"
#include "domain/repo/lesson/lesson_repo.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/my_courses/cubit/my_courses_cubit.h"
#include "support/request_log.h"
#include "support/server_session.h"

#include <QSignalSpy>
#include <QTest>

using Status = PagingControllerBase::Status;

namespace {
// The course ids of a list's rows, top to bottom.
QStringList courseIds(const PagingController<CourseWithProgress>& list)
{
    QStringList out;
    for (const CourseWithProgress& e : list.items())
        out << enrolment_texts::courseIdOf(e);
    return out;
}

// The progress of `courseId` in a list as the card shows it; "" when the course is not there.
QString percentOf(const PagingController<CourseWithProgress>& list, const QString& courseId)
{
    for (const CourseWithProgress& e : list.items())
        if (enrolment_texts::courseIdOf(e) == courseId)
            return enrolment_texts::percentText(enrolment_texts::progressOf(e));
    return QString();
}

// The ids of a course's lessons, in the order of its outline.
QStringList lessonIdsOf(const QString& courseId)
{
    QStringList out;
    const std::optional<Course> course = await(CoursesRepo::getOneCourses(courseId));
    if (course && course->sections)
        for (const Sections& section : *course->sections)
            for (const Lessons& lesson : section.lessons.value_or(std::vector<Lessons> {}))
                out << lesson.id.value_or(QString());
    return out;
}
} // namespace

class TestMyCourses : public QObject, ServerSession
{
    Q_OBJECT

    MyCoursesCubit& cubit() const { return AppHolders::get<MyCoursesCubit>(); }

    void newStudent()
    {
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("learner%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(83000000 + students)));
        m_env.feedback.clear();
        m_server.clearRequests();
    }

    // Scrolls a started list to its end as a view would, until it has asked for its empty last page
    // (or failed).
    static void waitForTheEnd(PagingController<CourseWithProgress>* list)
    {
        scrollToTheEnd(list);
        QVERIFY(list->status() == Status::completed || list->status() == Status::noItemsFound
                || list->status() == Status::firstPageError);
    }

    // Both lists from page 1, to their end.
    void loadBoth()
    {
        cubit().initMyCourses();
        cubit().pendingCoursesController->start();
        cubit().completedCoursesController->start();
        waitForTheEnd(cubit().pendingCoursesController);
        waitForTheEnd(cubit().completedCoursesController);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startSession()); }
    void init() { freshStart(); }
    void cleanupTestCase() { endSession(); }

    void eachTabPagesThroughItsOwnEndpoint()
    {
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
        m_server.clearRequests();
        m_env.feedback.clear();
        QSignalSpy states(&cubit(), &CubitBase::changed);
        loadBoth();
        QCOMPARE(courseIds(*cubit().pendingCoursesController), (QStringList { "1", "7" }));
        QCOMPARE(percentOf(*cubit().pendingCoursesController, "1"), QStringLiteral("40%"));
        QCOMPARE(percentOf(*cubit().pendingCoursesController, "7"), QStringLiteral("12%"));
        QCOMPARE(courseIds(*cubit().completedCoursesController), QStringList { "12" });
        QCOMPARE(percentOf(*cubit().completedCoursesController, "12"), QStringLiteral("100%"));
        // Page 1, then page 2, which comes back empty and ends each list; no overlay, no snack, and
        // the fetches publish no state.
        QCOMPARE(queriesTo(m_server, "GET", "pending-student-enrollments"),
                 (QStringList { "page=1", "page=2" }));
        QCOMPARE(queriesTo(m_server, "GET", "completed-student-enrollments"),
                 (QStringList { "page=1", "page=2" }));
        QCOMPARE(m_env.feedback.showCount, 0);
        QVERIFY(m_env.feedback.snacks.isEmpty());
        QCOMPARE(states.count(), 0);
        cubit().switchToPendingTab();
        QVERIFY(cubit().state().is<TabChangedState>());
    }

    void aPurchaseShowsTheCoursesBeingStudied()
    {
        newStudent();
        loadBoth();
        QCOMPARE(cubit().pendingCoursesController->status(), Status::noItemsFound);
        // Eleven courses, made free by the coupon: more than one page of enrolments.
        const QStringList bought { "1", "2", "3", "4", "5", "7", "8", "9", "10", "11", "13" };
        for (const QString& id : bought)
            QVERIFY(await(CartRepo::addToCart(id)).has_value());
        CartCubit& cart = AppHolders::get<CartCubit>();
        cart.initCart();
        cart.cartController->start();
        QTRY_VERIFY(!cart.cartController->pageKeys().isEmpty() && !cart.cartController->isFetching());
        QVERIFY(await(cart.applyCoupon(QStringLiteral("FREEALL"))));
        m_server.clearRequests();
        QSignalSpy purchased(&cart, &CartCubit::purchased);
        QCOMPARE(await(cart.checkOut()), QString());
        QCOMPARE(purchased.count(), 1);
        // The lists started again by themselves.
        waitForTheEnd(cubit().pendingCoursesController);
        waitForTheEnd(cubit().completedCoursesController);
        QStringList shown = courseIds(*cubit().pendingCoursesController);
        shown.sort();
        QStringList expected = bought;
        expected.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(percentOf(*cubit().pendingCoursesController, "13"), QStringLiteral("0%"));
        QCOMPARE(queriesTo(m_server, "GET", "pending-student-enrollments"),
                 (QStringList { "page=1", "page=2", "page=3" }));
        QCOMPARE(cubit().completedCoursesController->status(), Status::noItemsFound);
    }

    void progressFollowsTheLessonsOpened()
    {
        newStudent();
        const QStringList lessons = lessonIdsOf(QStringLiteral("3"));
        QCOMPARE(lessons.size(), 9);
        // A free lesson opened before the enrolment counts for nothing.
        QVERIFY(await(LessonRepo::getLesson(lessons.first())).has_value());
        QVERIFY(enrolWithCode(QStringLiteral("DARVEL-ACCESS-3")));
        loadBoth();
        QCOMPARE(courseIds(*cubit().pendingCoursesController), QStringList { "3" });
        QCOMPARE(percentOf(*cubit().pendingCoursesController, "3"), QStringLiteral("0%"));

        // One lesson of nine, twice: 11.1%, shown as 11%.
        QVERIFY(await(LessonRepo::getLesson(lessons.at(4))).has_value());
        QVERIFY(await(LessonRepo::getLesson(lessons.at(4))).has_value());
        cubit().reloadMyCourses();
        waitForTheEnd(cubit().pendingCoursesController);
        const CourseWithProgress& one = cubit().pendingCoursesController->itemAt(0);
        QVERIFY(one.progress && !one.progress->isInteger());
        QCOMPARE(one.progress->toDouble(), 11.1);

        // Every lesson opened: the course is finished, at 100, and studied no more.
        for (const QString& lesson : lessons)
            QVERIFY(await(LessonRepo::getLesson(lesson)).has_value());
        cubit().reloadMyCourses();
        waitForTheEnd(cubit().pendingCoursesController);
        waitForTheEnd(cubit().completedCoursesController);
        QCOMPARE(cubit().pendingCoursesController->status(), Status::noItemsFound);
        QCOMPARE(courseIds(*cubit().completedCoursesController), QStringList { "3" });
        QCOMPARE(percentOf(*cubit().completedCoursesController, "3"), QStringLiteral("100%"));
        QVERIFY(cubit().completedCoursesController->itemAt(0).progress->isInteger());
    }

    void aFailedCallEndsTheListAndABadPageFailsIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("snack");
        QTest::newRow("pending refused")
            << QStringLiteral("pending-student-enrollments") << QVariantMap { { "status", 500 } }
            << int(Status::noItemsFound) << true;
        QTest::newRow("completed unavailable")
            << QStringLiteral("completed-student-enrollments") << QVariantMap { { "status", 503 } }
            << int(Status::noItemsFound) << true;
        QTest::newRow("progress as text") << QStringLiteral("pending-student-enrollments")
                                          << QVariantMap { { "patch", QStringLiteral("/data/0/progress") } }
                                          << int(Status::firstPageError) << false;
        QTest::newRow("enrolment as text")
            << QStringLiteral("completed-student-enrollments")
            << QVariantMap { { "patch", QStringLiteral("/data/0") } } << int(Status::firstPageError) << false;
    }

    void aFailedCallEndsTheListAndABadPageFailsIt()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, fault);
        QFETCH(int, status);
        QFETCH(bool, snack);
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        m_env.feedback.clear();
        nlohmann::json spec { { "method", "GET" }, { "path", path.toStdString() }, { "times", 1 } };
        if (fault.contains("status"))
            spec["status"] = fault["status"].toInt();
        if (fault.contains("patch"))
            spec["patch"] = nlohmann::json::array(
                { { { "pointer", fault["patch"].toString().toStdString() }, { "value", "45" } } });
        m_server.setFault(spec);
        loadBoth();
        const bool pending = path.startsWith(QLatin1String("pending"));
        PagingController<CourseWithProgress>* hit
            = cubit().controllerOf(pending ? CourseTabType::pending : CourseTabType::completed);
        PagingController<CourseWithProgress>* other
            = cubit().controllerOf(pending ? CourseTabType::completed : CourseTabType::pending);
        QCOMPARE(int(hit->status()), status);
        QVERIFY(hit->items().empty());
        QCOMPARE(!m_env.feedback.failedMessages().isEmpty(), snack);
        // The other tab is not touched.
        QCOMPARE(other->status(), Status::completed);
        // A retry of the failed list asks again, and the server answers this time.
        hit->refresh();
        waitForTheEnd(hit);
        QCOMPARE(hit->status(), Status::completed);
    }

    void continueLeadsToTheLastLessonOrTheCourse()
    {
        cubit().continueCourse(QStringLiteral("7"));
        QCOMPARE(m_env.navigator.lastPushed, Routes::courseDetails);
        QCOMPARE(std::any_cast<CourseDetailsArgs>(m_env.navigator.lastArguments).id, QStringLiteral("7"));

        LastLessons::remember(QStringLiteral("7"), QStringLiteral("704"));
        cubit().continueCourse(QStringLiteral("7"));
        QCOMPARE(m_env.navigator.lastPushed, Routes::lesson);
        const auto args = std::any_cast<LessonArgs>(m_env.navigator.lastArguments);
        QCOMPARE(args.id, QStringLiteral("704"));
        QCOMPARE(args.courseId, QStringLiteral("7"));

        // A card without a course opens the course page with an empty id.
        cubit().openCourse(QString());
        QCOMPARE(m_env.navigator.lastPushed, Routes::courseDetails);
        QCOMPARE(std::any_cast<CourseDetailsArgs>(m_env.navigator.lastArguments).id, QString());
    }
};

QTEST_GUILESS_MAIN(TestMyCourses)
#include "tst_my_courses.moc"
