// The pages around a course in the real window against the demo server: the enrolment by an
// access link (its progress, its confirmation and its refusal, and the link that waits for the
// sign-in), the course's students page by page, and the question to its instructor with its rule,
// its success that closes the page and its failure that keeps the text.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/screens/ask_question/ask_question_screen.h"
#include "presentation/screens/ask_question/cubit/ask_question_cubit.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/enroll_from_link/enroll_from_link.h"
#include "presentation/screens/splash/cubit/share_link_prefix.h"
#include "presentation/screens/student_enrollments/student_enrollments.h"
#include "presentation/screens/student_enrollments/widgets/student_item.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/typing.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTest>

using Shown = LoadingAndError::Shown;

// The tests share one server, and each test or data row gets a new client. A test that needs an
// account signs in before it opens the window. The window starts on Routes::layout and the page
// under test is pushed on top, so leaving that page must bring the layout back; several tests
// check this through the route names.
class TestEnrolmentScreens : public QObject, ScreenFixture
{
    Q_OBJECT

    static void hideSnacks()
    {
        // There may be no toast host yet, in which case there is nothing to hide.
        if (auto* host = ToastHost::instance())
            for (QWidget* toast : host->toasts())
                toast->hide();
    }

    // Null when the top page is of another type, so the call doubles as a check of which page is
    // shown. The pointer belongs to the current window: after closeClient() it has to be fetched
    // again.
    template <class Page> Page* page() const { return qobject_cast<Page*>(top()); }

    // Creates an account that has no enrolments from earlier tests. The counter is static because
    // the server outlives the single test and each account needs its own address and phone number:
    // the first call appends 1 to the name and gives the number 05 followed by 87000001. The log
    // is cleared at the end, so it starts with what the test itself does.
    void newStudent()
    {
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("linked%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(87000000 + students)));
        m_server.clearRequests();
    }

    // The course the demo student studies, as the course page hands it to the question page.
    std::shared_ptr<Course> courseOne()
    {
        // Null when the server returns no course. As an argument of openQuestion() it is loaded
        // before the window opens, so the sign-in has to come earlier still.
        std::optional<Course> course = await(CoursesRepo::getOneCourses(QStringLiteral("1")));
        return course ? std::make_shared<Course>(std::move(*course)) : nullptr;
    }

    // Puts the question page above the layout, which is the route the tests expect once the
    // question has been sent.
    void openQuestion(std::shared_ptr<Course> course, QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::askQuestion, AskQuestionArgs { std::move(course) });
        QVERIFY(page<AskQuestionScreen>());
    }

    // The course is named by its id alone; the page loads the students itself.
    void openStudents(const QString& courseId, QSize size = QSize(1000, 800))
    {
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::studentEnrollments, CmsPageArrguments { courseId });
        QVERIFY(page<StudentEnrollments>());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    // Runs for each data row as well, so every row begins signed out.
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup() { closeClient(); }

    void anAccessLinkEnrolsAndConfirms()
    {
        newStudent();
        openWindow(Routes::layout);
        // The handler is chosen by the link's segment, and the code is handed to it separately, as
        // if the link had been opened from outside.
        ShareLinkPrefix::fromSegment(QStringLiteral("access_course"))
            .handleDeepLink(QStringLiteral("DARVEL-ACCESS-20"));
        auto* screen = page<EnrollFromLink>();
        QVERIFY(screen);
        // The progress while the server works, and nothing else.
        QCOMPARE(screen->view()->shown(), Shown::loading);
        QVERIFY(!screen->homeButton()->isVisible());
        // The wait turns the event loop and lets the server's answer in, so the checks of the
        // loading state have to stand before it.
        QTRY_COMPARE(screen->view()->shown(), Shown::child);
        QVERIFY(screen->homeButton()->isVisible());
        QVERIFY(!screen->errorHomeButton()->isVisible());
        QCOMPARE(screen->findChild<CustomText*>(QStringLiteral("enrolmentDone"))->text(),
                 QStringLiteral("تم الاشتراك في الكورس بنجاح"));
        // The page and the snack word the success differently, "الكورس" on the page and "الدورة"
        // in the snack, so each is compared with its own text.
        QVERIFY(snackMessages().contains(QStringLiteral("تم الاشتراك في الدورة بنجاح")));
        // The field named "course" carries the access code as it came in the link, not a course
        // id.
        QCOMPARE(formOf(requestsTo(m_server, "POST", "course-enroll")[0]),
                 QStringList { "course=DARVEL-ACCESS-20" });
        // The confirmation's button takes the keyboard: Enter leads home, with nothing beneath.
        QTRY_VERIFY(screen->homeButton()->hasFocus());
        QTest::keyClick(screen->homeButton(), Qt::Key_Return);
        // The whole route stack is compared, which proves that the enrolment page was removed and
        // not merely covered by a second layout.
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
    }

    // Each code is refused for a different reason, and the snack must give that reason and not a
    // general error.
    void aRefusedCodeShowsTheErrorView_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("expired") << "DARVEL-EXPIRED-14"
                                 << "انتهت صلاحية رمز الاشتراك";
        QTest::newRow("used") << "DARVEL-USED-9"
                              << "رمز الاشتراك مستخدم من قبل";
        // This works because the test signs in the demo student, who already studies course 1. A
        // new account from newStudent() would not own the course.
        QTest::newRow("owned") << "DARVEL-ACCESS-1"
                               << "أنت مشترك في هذه الدورة بالفعل";
    }
    void aRefusedCodeShowsTheErrorView()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        signInStudent();
        openWindow(Routes::layout);
        // The route is pushed directly, without the link handler, since only the refusal matters
        // here.
        nav()->pushNamed(Routes::linkRolls, EnrollFromLinkArgs { code });
        auto* screen = page<EnrollFromLink>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->view()->shown(), Shown::error);
        QVERIFY(!screen->homeButton()->isVisible());
        QVERIFY(snackMessages().contains(message));
        // Not a dead end: the link under the error text leads home.
        QVERIFY(screen->errorHomeButton()->isVisible());
        click(screen->errorHomeButton());
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
    }

    // The code has to survive the sign-in: the link leads to the login page, nothing is sent yet,
    // and after the login the enrolment goes out with the same code.
    void aLinkWhileSignedOutAsksToSignInThenEnrols()
    {
        openWindow(Routes::layout);
        ShareLinkPrefix::fromSegment(QStringLiteral("access_course"))
            .handleDeepLink(QStringLiteral("DARVEL-ACCESS-41"));
        QCOMPARE(nav()->topRoute(), Routes::loginSeparate);
        QVERIFY(requestsTo(m_server, "POST", "course-enroll").empty());
        // Signing in goes on to the enrolment, which the server then records.
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        // Compared without a wait: when the login's result is there, the enrolment page must
        // already be on top.
        QCOMPARE(nav()->topRoute(), Routes::linkRolls);
        auto* screen = page<EnrollFromLink>();
        QTRY_COMPARE(screen->view()->shown(), Shown::child);
        QCOMPARE(formOf(requestsTo(m_server, "POST", "course-enroll")[0]),
                 QStringList { "course=DARVEL-ACCESS-41" });
        // The waiting code must be gone once it has been used, so that it does not remain for a
        // later sign-in.
        QVERIFY(Utiles::pendingEnrollCode.isEmpty());
        click(screen->homeButton());
        // The login page must have left the stack as well, not only the enrolment page.
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
        // Asks the server again, so the enrolment is confirmed by its own record and not by what
        // the page shows. An empty result fails the check below before the course is read.
        const std::optional<Course> course = await(CoursesRepo::getOneCourses(QStringLiteral("41")));
        QVERIFY(course && course->isEnrolled == true);
    }

    void studentsShowPageByPage()
    {
        signInStudent();
        openStudents(QStringLiteral("1"));
        auto* screen = page<StudentEnrollments>();
        QCOMPARE(screen->findChild<CustomText*>()->text(), QStringLiteral("طلاب المحتوي"));
        QTRY_COMPARE(screen->list()->shown(), PagedListView::Shown::list);
        ItemListView* view = screen->list()->listView();
        // No request may be under way while the rows are counted. The count has only a lower
        // bound, because a further page may already have been added by then.
        QTRY_VERIFY(!screen->list()->controller()->isFetching());
        QVERIFY(view->model()->rowCount() >= 10);
        // Scrolling to the end brings the rest.
        view->scrollToBottom();
        // An exact count: a missing page or a row added twice would both fail it.
        QTRY_COMPARE(view->model()->rowCount(), 14);

        // A row reads as the student's name, and paints it beside the picture.
        const QModelIndex first = view->model()->index(0, 0);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        // Child 0 of the list stands for row 0 of the model, so both names must come from the same
        // student.
        QAccessibleInterface* item = list->child(0);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), first.data(StudentItem::nameRole).toString());
        // Builds by hand the option a view passes to its delegate, with the row's rectangle and
        // the layout direction. cardOf() can then give the positions of the picture and the name
        // without anything being painted.
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(first);
        option.direction = view->layoutDirection();
        const StudentItem::Card card = StudentItem::cardOf(option, first);
        QCOMPARE(card.name, first.data(StudentItem::nameRole).toString());
        // Right to left: the picture at the right edge, the name to its left.
        QVERIFY(card.pictureRect.left() > card.nameRect.left());
        QVERIFY(card.pictureRect.right() <= card.cardRect.right());
        QVERIFY(card.nameRect.left() >= card.cardRect.left());
    }

    // Runs signed out, so the list of students must open without an account. No students is a
    // state of its own, apart from a list with rows.
    void aCourseWithoutStudentsShowsTheEmptyView()
    {
        openStudents(QStringLiteral("30"));
        auto* screen = page<StudentEnrollments>();
        QTRY_COMPARE(screen->list()->shown(), PagedListView::Shown::noItems);
        QVERIFY(screen->findChild<EmptyWidget*>()->isVisible());
    }

    void theQuestionPageShowsTheCourse()
    {
        signInStudent();
        std::shared_ptr<Course> course = courseOne();
        QVERIFY(course);
        openQuestion(course);
        auto* screen = page<AskQuestionScreen>();
        QCOMPARE(screen->findChild<CustomText*>(QStringLiteral("questionCourseTitle"))->text(),
                 *course->title);
        QCOMPARE(screen->findChild<CustomText*>(QStringLiteral("questionInstructorName"))->text(),
                 *course->instructor->name);
        // Without an instructor: "غير معروف" and the grey person.
        closeClient();
        // The second half needs a fresh client and window, and `screen` is fetched again below
        // because the old page belonged to the closed one. No sign-in is needed, as this course is
        // built here and not loaded.
        QVERIFY(newClientWithDevice());
        Course alone;
        alone.id = QStringLiteral("1");
        alone.title = QStringLiteral("دورة");
        openQuestion(std::make_shared<Course>(alone));
        screen = page<AskQuestionScreen>();
        QCOMPARE(screen->findChild<CustomText*>(QStringLiteral("questionInstructorName"))->text(),
                 QStringLiteral("غير معروف"));
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("personNoPicture"))->isVisible());
        // The picture widget must not exist at all, while the placeholder has to be visible; a
        // hidden picture would fail this line.
        QVERIFY(!screen->findChild<QWidget*>(QStringLiteral("personPicture")));
    }

    // The two ends of the rule: no text at all, and one character more than the 2000 allowed. The
    // longest accepted question is covered by aSentQuestionClosesThePage.
    void theQuestionsRule_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "الرجاء إدخال السؤال";
        QTest::newRow("2001 characters")
            << QString(2001, QLatin1Char('x')) << "يجب ألا يتجاوز السؤال 2000 حرف";
    }
    void theQuestionsRule()
    {
        QFETCH(QString, question);
        QFETCH(QString, message);
        signInStudent();
        openQuestion(courseOne());
        auto* screen = page<AskQuestionScreen>();
        typeText(screen->questionField()->editor(), question);
        click(screen->sendButton());
        // The rule is checked in the page itself, so the message is there right after the click
        // and no wait is needed.
        QCOMPARE(screen->questionField()->errorText(), std::optional<QString>(message));
        QVERIFY(screen->questionField()->errorLabel()->isVisible());
        // A question that breaks the rule must not reach the server, and the page stays open for
        // correction.
        QVERIFY(requestsTo(m_server, "POST", "course/1/questions").empty());
        QCOMPARE(nav()->topRoute(), Routes::askQuestion);
    }

    void aSentQuestionClosesThePage_data()
    {
        QTest::addColumn<QString>("question");
        // With the new line and the last character typed below: 2000 in all.
        QTest::newRow("2000 characters") << QString(1998, QLatin1Char('x'));
        // Blanks at both ends are kept: the request is compared with the text exactly as typed.
        QTest::newRow("blanks around") << "  سؤال  ";
    }
    // Covers sending by keyboard. The question typed is the row's text, a new line and "؟", so the
    // first row makes 1998 + 1 + 1 = 2000 characters, the longest that is accepted.
    void aSentQuestionClosesThePage()
    {
        QFETCH(QString, question);
        signInStudent();
        openQuestion(courseOne());
        auto* screen = page<AskQuestionScreen>();
        QWidget* editor = screen->questionField()->editor();
        typeText(editor, question);
        // Enter starts a new line; Ctrl+Enter sends, as the button does.
        QTest::keyClick(editor, Qt::Key_Return);
        typeText(editor, QStringLiteral("؟"));
        // Still on the page: plain Enter must not have sent anything.
        QCOMPARE(nav()->topRoute(), Routes::askQuestion);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(nav()->topRoute(), Routes::layout);
        QCOMPARE(formOf(requestsTo(m_server, "POST", "course/1/questions")[0]),
                 QStringList { QStringLiteral("question=") + question + QStringLiteral("\n؟") });
        QVERIFY(snackMessages().contains(
            QStringLiteral("تم إرسال سؤالك بنجاح، سيتم الرد عليك عبر البريد الإلكتروني")));
    }

    void aFailedQuestionKeepsThePageAndItsText()
    {
        signInStudent();
        openQuestion(courseOne());
        // Set after the course has been loaded and only for the POST. It applies once, so the
        // second click further down gets a normal answer.
        m_server.setFault(
            { { "method", "POST" }, { "path", "course/1/questions" }, { "status", 500 }, { "times", 1 } });
        auto* screen = page<AskQuestionScreen>();
        const QString question = QStringLiteral("متى يبدأ القسم الثاني؟");
        typeText(screen->questionField()->editor(), question);
        click(screen->sendButton());
        QTRY_VERIFY(screen->cubit()->state().is<AskQuestionErrorState>());
        QVERIFY(snackMessages().contains(QStringLiteral("حدث خطأ أثناء إرسال السؤال")));
        QCOMPARE(nav()->topRoute(), Routes::askQuestion);
        QCOMPARE(screen->questionField()->text(), question);
        // The button must be usable again after the failure, or the kept text could not be sent a
        // second time.
        QVERIFY(screen->sendButton()->isEnabled());
        // Sent again once the server answers.
        click(screen->sendButton());
        QTRY_COMPARE(nav()->topRoute(), Routes::layout);
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }
    // Saves pictures for a person to look at and is skipped when no folder is given. The height is
    // two thirds of the width in whole numbers: 1000 gives 666 and 1600 gives 1066.
    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        const QSize size(width, width * 2 / 3);
        // A new account for each width: with the same one, the second run would be refused because
        // the course is already owned.
        newStudent();
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::linkRolls, EnrollFromLinkArgs { QStringLiteral("DARVEL-ACCESS-3") });
        QTRY_COMPARE(page<EnrollFromLink>()->view()->shown(), Shown::child);
        // The page under the snack: its text is in the snack screenshots of the other pages.
        hideSnacks();
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/enrolment-done-%1.png").arg(width)));
        // Opened on top of the confirmation page, so page() now returns this second enrolment
        // page.
        nav()->pushNamed(Routes::linkRolls, EnrollFromLinkArgs { QStringLiteral("DARVEL-EXPIRED-14") });
        QTRY_COMPARE(page<EnrollFromLink>()->view()->shown(), Shown::error);
        hideSnacks();
        QTest::qWait(200);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/enrolment-refused-%1.png").arg(width)));

        closeClient();
        QVERIFY(newClientWithDevice());
        signInStudent();
        openStudents(QStringLiteral("1"), size);
        QTRY_COMPARE(page<StudentEnrollments>()->list()->shown(), PagedListView::Shown::list);
        // A fixed pause before the grab, as the list being shown does not yet mean that everything
        // in it has been drawn.
        QTest::qWait(600);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/students-%1.png").arg(width)));

        closeClient();
        QVERIFY(newClientWithDevice());
        signInStudent();
        openQuestion(courseOne(), size);
        auto* screen = page<AskQuestionScreen>();
        // Sent while empty on purpose, so the picture shows the field with its error message.
        click(screen->sendButton());
        QTest::qWait(400);
        QVERIFY(m_app->grab().save(dir + QStringLiteral("/question-%1.png").arg(width)));
    }
};

QTEST_MAIN(TestEnrolmentScreens)
#include "tst_enrolment_screens.moc"
