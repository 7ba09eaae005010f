// The exam pages in the real window against the demo server: answering, the validation messages,
// the score's dialog and the result, choices that cannot change, a question that cannot be
// answered, a taken exam, failures, the keyboard, the lesson's exam button, the introduction page
// and the result sheet's page.
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/widgets/exam_widget.h"
#include "presentation/screens/questions/assignments_screen.h"
#include "presentation/screens/questions/cubit/exam_cubit.h"
#include "presentation/screens/questions/questions_screen.h"
#include "presentation/screens/questions/sheet_screen.h"
#include "presentation/screens/questions/widgets/assignments_app_bar.h"
#include "presentation/screens/questions/widgets/question_widget.h"
#include "presentation/screens/questions/widgets/result_dialog.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

using Json = nlohmann::json;

namespace {
// The colour comes in by value, so the caller's copy keeps its alpha. Whatever alpha it had is
// replaced by 0.5 rather than halved.
QColor half(QColor c)
{
    c.setAlphaF(0.5f);
    return c;
}

// Sets only the id, a text made from it and the verdict; the question id keeps its default. An
// empty isCorrect stands for a verdict that is not known, which is different from false.
Answers answer(std::int64_t id, std::optional<bool> isCorrect)
{
    Answers a;
    a.id = id;
    a.answer = QStringLiteral("إجابة %1").arg(id);
    a.isCorrect = isCorrect;
    return a;
}
} // namespace

// QTest::addColumn and QFETCH carry their values through Qt's metatype system, so the optional has
// to be declared to it before tileColours_data() uses it, and outside any namespace.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestExamScreens : public QObject, ScreenFixture
{
    Q_OBJECT

    QuestionsScreen* page() const { return qobject_cast<QuestionsScreen*>(top()); }

    // Exam results are kept per student: each test that sends answers does it as a new one.
    void newStudent()
    {
        // The counter lives as long as the process, so no two calls share an e-mail or a phone
        // number. The first call counts to 1 and signs up with 05 followed by 85000001.
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("examscreen%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(85000000 + students)));
        // The sign-up's own requests leave the log here, so what a test reads from it afterwards
        // comes from the exam pages.
        m_server.clearRequests();
    }

    // The exam page over the layout, as the lesson's button opens it, once its exam is shown.
    QuestionsScreen* openExam(const QString& id, QSize size = QSize(1000, 800))
    {
        // The window is made only when the test has none yet; otherwise size is ignored. That lets
        // a test open an exam twice in one window, or choose its own width first as screenshots()
        // does.
        if (!m_app)
            openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::questions, ExamArgs { id });
        // The page must be in its loading state right after the push. If the push led elsewhere or
        // the page skipped loading, the result is nullptr, which callers catch with QVERIFY(exam).
        QuestionsScreen* exam = page();
        if (!exam || exam->area()->shown() != LoadingAndError::Shown::loading)
            return nullptr;
        // Waits for anything other than loading, so a failed load also ends the wait and still
        // returns the page. aFailedLoadShowsTheErrorView() depends on that.
        if (!QTest::qWaitFor([&] { return exam->area()->shown() != LoadingAndError::Shown::loading; }))
            return nullptr;
        // The questions show, and are laid out, once the window has handled their arrival.
        if (!QTest::qWaitFor([&] {
                // With no question widgets all_of is true at once, so an exam without questions,
                // or one that failed to load, does not run into the timeout.
                const QList<QuestionWidget*> questions = exam->questionWidgets();
                return std::all_of(questions.begin(), questions.end(),
                                   [](QWidget* w) { return w->isVisible(); });
            }))
            return nullptr;
        // Layout requests are posted events. Delivering the pending ones now, for every receiver,
        // gives the tiles their geometry before a test clicks on them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return exam;
    }

    // Both indexes count from zero, and one past the end gives nullptr. The tile is looked up anew
    // on the top page at each call, so an exam page must be there. It is also called while the
    // score's dialog is open, which relies on top() still giving the page beneath.
    AnswerTile* tile(int question, int choice) const
    {
        const QList<QuestionWidget*> questions = page()->questionWidgets();
        if (question >= questions.size() || choice >= questions[question]->tiles().size())
            return nullptr;
        return questions[question]->tiles()[choice];
    }

    // Lists the checked tiles as "question:choice", both counted from one, in page order and not
    // in the order of the clicks. A click on tile(0, 2) therefore shows up as "1:3".
    QStringList checkedTiles() const
    {
        QStringList out;
        const QList<QuestionWidget*> questions = page()->questionWidgets();
        for (int q = 0; q < questions.size(); ++q)
            for (int a = 0; a < questions[q]->tiles().size(); ++a)
                if (questions[q]->tiles()[a]->isChecked())
                    out << QStringLiteral("%1:%2").arg(q + 1).arg(a + 1);
        return out;
    }

    // Gives nullptr until the dialog is the top route, so QTRY_VERIFY can poll it while the
    // server's reply is on its way.
    ResultDialog* resultDialog() const
    {
        return nav()->topRoute() == Dialogs::resultDialog ? qobject_cast<ResultDialog*>(nav()->topContent())
                                                          : nullptr;
    }

    QString headerScore() const
    {
        auto* score = top()->findChild<CustomText*>(QStringLiteral("resultScore"));
        return score ? score->text() : QStringLiteral("<none>");
    }

    // Reads the last POST to the path, because an earlier attempt may still be in the log. With no
    // POST at all the list is empty.
    QStringList formSent(const char* path)
    {
        const Json posts = requestsTo(m_server, "POST", path);
        return posts.empty() ? QStringList() : formOf(posts.back());
    }

    // The two form fields of one answer, joined by a line break. Both %1 markers are filled by the
    // first arg(), so pair(0, 12, 4) gives "answers[0][answer]=12" and "answers[0][question]=4".
    static QString pair(int index, std::int64_t answerId, std::int64_t questionId)
    {
        return QStringLiteral("answers[%1][answer]=%2\nanswers[%1][question]=%3")
            .arg(index)
            .arg(answerId)
            .arg(questionId);
    }

    // An answer without an id gives -1, so a missing id turns into a failed comparison and not an
    // exception.
    static std::int64_t idOf(const AnswerTile* t) { return t->answer().id.value_or(-1); }
    static std::int64_t questionOf(const AnswerTile* t) { return t->answer().questionId.value_or(-1); }

    // grab() renders the widget and its children into a pixmap, so other windows on the screen do
    // not get into the picture. The name comes without a suffix; the .png added here also selects
    // the format.
    void saveShot(QWidget* w, const QString& name)
    {
        SHOTS_DIR_OR_SKIP(dir);
        QVERIFY(w->grab().save(dir + u'/' + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    // One server runs for all the tests, so what a student submits outlives the test that sent it.
    // That is why tests that send answers start with newStudent().
    void initTestCase() { QVERIFY(startServer()); }
    // Each test, and each row of a data-driven one, starts with a new client. If this check fails,
    // Qt Test does not run the test function.
    void init() { QVERIFY(newClientWithDevice()); }
    void cleanup()
    {
        // A fault belongs to the shared server and not to the client. Without this, one that was
        // not used up would reach the next test.
        m_server.clearFaults();
        closeClient();
    }

    // Goes once through the whole path: refused sends, the accepted one, the dialog, the result on
    // the same page, and the sheet.
    void aStudentAnswersAndSeesTheScore()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("1"));
        QVERIFY(exam);
        QCOMPARE(exam->appBar()->title(), QStringLiteral("الامتحان"));
        QCOMPARE(exam->appBar()->height(), ui::dp(60));
        QCOMPARE(exam->questionWidgets().size(), 3);
        QCOMPARE(exam->questionWidgets()[0]->tiles().size(), 4);
        QVERIFY(!exam->findChild<QWidget*>(QStringLiteral("resultHeader")));
        // The send button exists only while the exam is being answered. In the result sendButton()
        // gives null, and the tests use that to tell the two states apart.
        QVERIFY(exam->sendButton());
        QCOMPARE(exam->sendButton()->label(), QStringLiteral("ارسال"));
        QVERIFY(exam->shownErrors().isEmpty());

        // Nothing answered: one message per question and no request.
        click(exam->sendButton());
        QCOMPARE(exam->shownErrors(),
                 QStringList({ " * الرجاء الإجابة على السؤال رقم 1", " * الرجاء الإجابة على السؤال رقم 2",
                               " * الرجاء الإجابة على السؤال رقم 3" }));
        QVERIFY(requestsTo(m_server, "POST", "exam/1").empty());

        // The first and the last answered (the last one wrongly): only the second is asked for.
        click(tile(0, 0));
        click(tile(2, 0));
        click(exam->sendButton());
        QCOMPARE(exam->shownErrors(), QStringList({ " * الرجاء الإجابة على السؤال رقم 2" }));
        QVERIFY(requestsTo(m_server, "POST", "exam/1").empty());

        // The second question is answered last on purpose. The order of choosing is now 1, 3, 2,
        // so the form below can tell that order from the order on the page.
        click(tile(1, 1));
        click(exam->sendButton());
        // The score's dialog, over the page still answering.
        QTRY_VERIFY(resultDialog());
        // All three questions were answered, but the first choice of question 3 is wrong, which
        // leaves 2 of 3.
        QCOMPARE(resultDialog()->scoreText(), QStringLiteral("2/3"));
        // The title has not changed yet: the page turns into the result after the dialog's button
        // is pressed, not when the reply arrives.
        QCOMPARE(exam->appBar()->title(), QStringLiteral("الامتحان"));
        // The answers in the order they were chosen.
        QCOMPARE(formSent("exam/1").join(u'\n'),
                 QStringList({ pair(0, idOf(tile(0, 0)), questionOf(tile(0, 0))),
                               pair(1, idOf(tile(2, 0)), questionOf(tile(2, 0))),
                               pair(2, idOf(tile(1, 1)), questionOf(tile(1, 1))) })
                     .join(u'\n'));
        // The exam's own counts follow the sheet.
        const ExamCubit& cubit = ExamCubit::get(exam);
        // answeredQuestions ends up with the number of right answers, 2, although three questions
        // were answered. The result header shows the same figures.
        QCOMPARE(cubit.exam.data->answeredQuestions, std::optional<std::int64_t>(2));
        QCOMPARE(cubit.exam.data->totalQuestions, std::optional<std::int64_t>(3));

        click(resultDialog()->okButton());
        QTRY_VERIFY(exam->isResult());
        // The page that was answered becomes the result itself; no second page is pushed over it.
        QCOMPARE(nav()->topPage(), exam);
        QCOMPARE(exam->appBar()->title(), QStringLiteral("النتيجة"));
        QCOMPARE(headerScore(), QStringLiteral("2/3"));
        QVERIFY(!exam->sendButton());
        QVERIFY(exam->shownErrors().isEmpty());
        // Page order again, so the third question comes last here although it was answered second.
        QCOMPARE(checkedTiles(), QStringList({ "1:1", "2:2", "3:1" }));

        // Which answers were right, on the sheet's page.
        auto* details = exam->findChild<TextLinkButton*>(QStringLiteral("sheetDetailsButton"));
        QVERIFY(details);
        QTRY_VERIFY(details->isVisible());
        click(details);
        QCOMPARE(nav()->topRoute(), Routes::sheet);
        // The verdicts are read in the order of the questions, which puts the wrong answer to
        // question 3 last.
        QStringList verdicts;
        for (const CustomText* v : top()->findChildren<CustomText*>(QStringLiteral("sheetVerdict")))
            verdicts << v->text();
        QCOMPARE(verdicts, QStringList({ "إجابة صحيحة", "إجابة صحيحة", "إجابة خاطئة" }));
        QCOMPARE(top()->findChild<CustomText*>(QStringLiteral("sheetScore"))->text(), QStringLiteral("2/3"));
        QCOMPARE(top()->findChild<CustomText*>(QStringLiteral("sheetTitle"))->text(),
                 QStringLiteral("اختبار الوحدة الأولى"));
    }

    // The exam opened again after it was taken: the result, the student's answers marked, the
    // right answers in the primary tint and a wrong choice in the red one.
    void aTakenExamOpensAsItsResult()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("2"));
        QVERIFY(exam);
        click(tile(0, 1)); // right
        click(tile(1, 0)); // wrong: the right one is the third
        click(tile(2, 3)); // right
        click(exam->sendButton());
        QTRY_VERIFY(resultDialog());
        click(resultDialog()->okButton());
        QTRY_VERIFY(exam->isResult());
        // Removes the page that holds the result in memory, so the next openExam() builds a new
        // one that must learn from the server that the exam was taken.
        nav()->pop();

        exam = openExam(QStringLiteral("2"));
        QVERIFY(exam);
        QVERIFY(exam->isResult());
        QCOMPARE(exam->appBar()->title(), QStringLiteral("النتيجة"));
        QCOMPARE(headerScore(), QStringLiteral("2/3"));
        QVERIFY(!exam->sendButton());
        QCOMPARE(checkedTiles(), QStringList({ "1:2", "2:1", "3:4" }));
        // The four cases of a result's fill: chosen and right, chosen and wrong, right but not
        // chosen, and neither of these, which stays white.
        QCOMPARE(tile(0, 1)->fill(), half(AppColors::primiry()));
        QCOMPARE(tile(1, 0)->fill(), half(AppColors::red()));
        QCOMPARE(tile(1, 2)->fill(), half(AppColors::primiry()));
        QCOMPARE(tile(1, 1)->fill(), AppColors::white());
        // The mark is grey in a result, while aChoiceCannotChange() finds it in the primary colour
        // during answering.
        QCOMPARE(tile(0, 1)->markColor(), AppColors::greyText());
        // Nothing can be chosen again.
        click(tile(1, 2));
        QCOMPARE(checkedTiles(), QStringList({ "1:2", "2:1", "3:4" }));
        // The verdict is also given in words, so it does not depend on seeing the tint.
        QVERIFY(tile(1, 0)->accessibleDescription().contains(QStringLiteral("إجابة خاطئة")));
        QVERIFY(tile(1, 2)->accessibleDescription().contains(QStringLiteral("الإجابة الصحيحة")));
    }

    void aChoiceCannotChange()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("3"));
        QVERIFY(exam);
        // The first click chooses and locks the question; the second, on another tile, must leave
        // both the tile and the cubit's selection as they were.
        click(tile(0, 2));
        click(tile(0, 1));
        QCOMPARE(checkedTiles(), QStringList({ "1:3" }));
        QCOMPARE(tile(0, 2)->markColor(), AppColors::primiry());
        // While answering, a chosen tile keeps its white fill, so nothing shows yet whether the
        // choice is right.
        QCOMPARE(tile(0, 2)->fill(), AppColors::white());
        const ExamCubit& cubit = ExamCubit::get(exam);
        // The size shows that the second click added no entry, and the id shows that it did not
        // replace the first one either.
        QCOMPARE(cubit.selectedAnswers.size(), std::size_t(1));
        QCOMPARE(cubit.selectedAnswers.values()[0].id, tile(0, 2)->answer().id);
        QVERIFY(tile(0, 1)->accessibleDescription().contains(QStringLiteral("لا يمكن تغيير الإجابة")));
    }

    // Exam 6: the server kept the second choice of its first question.
    void aKeptChoiceArrivesChosenAndLocked()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("6"));
        QVERIFY(exam);
        QVERIFY(!exam->isResult());
        QCOMPARE(checkedTiles(), QStringList({ "1:2" }));
        // A choice that comes with the exam locks its question just as a click does, so the click
        // on the first tile below has no effect.
        QVERIFY(exam->questionWidgets()[0]->isLocked());
        click(tile(0, 0));
        QCOMPARE(checkedTiles(), QStringList({ "1:2" }));
        click(exam->sendButton());
        // The kept choice counts as an answer: question 1 is not asked for, only 2 and 3.
        QCOMPARE(exam->shownErrors(),
                 QStringList({ " * الرجاء الإجابة على السؤال رقم 2", " * الرجاء الإجابة على السؤال رقم 3" }));
    }

    // Exam 7: its second question has no id.
    void aQuestionWithoutAnIdCannotBeAnswered()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("7"));
        QVERIFY(exam);
        QuestionWidget* second = exam->questionWidgets()[1];
        QVERIFY(second->findChild<CustomText*>(QStringLiteral("unanswerableNote")));
        // Its choices are disabled one by one, while the other questions of the same exam stay
        // usable.
        for (AnswerTile* t : second->tiles())
            QVERIFY(!t->isEnabled());
        QVERIFY(tile(0, 0)->isEnabled());
        click(tile(0, 0));
        click(tile(2, 0));
        click(exam->sendButton());
        // Only questions 1 and 3 were answered. The check before sending has to pass over the
        // question without an id, or this exam could never be sent.
        QTRY_VERIFY(resultDialog());
        QVERIFY(exam->shownErrors().isEmpty());
        const QStringList form = formSent("exam/7");
        // Two answers with two fields each make four entries. The check after it makes sure no
        // question id of 0 was sent for the one that has none.
        QCOMPARE(form.size(), 4);
        QVERIFY(!form.join(u'\n').contains(QStringLiteral("question]=0")));
    }

    void aTakenExamWithoutQuestionsShowsItsScore()
    {
        m_server.setFault({ { "method", "GET" },
                            { "path", "exam/4" },
                            { "json",
                              { { "status", true },
                                { "data",
                                  { { "id", "4" },
                                    { "type", "result" },
                                    { "answered_questions", 7 },
                                    { "total_questions", 10 } } } } } });
        // Nothing is submitted in this test, so it needs no student of its own.
        signInStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("4"));
        QVERIFY(exam);
        QVERIFY(exam->isResult());
        QCOMPARE(exam->appBar()->title(), QStringLiteral("النتيجة"));
        // With no question to count, the score can only come from answered_questions and
        // total_questions in the reply, 7 and 10.
        QCOMPARE(headerScore(), QStringLiteral("7/10"));
        QVERIFY(exam->questionWidgets().isEmpty());
        QVERIFY(!exam->sendButton());
    }

    void aFailedLoadShowsTheErrorView()
    {
        m_server.setFault({ { "method", "GET" }, { "path", "exam/1" }, { "times", 1 }, { "status", 500 } });
        signInStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("1"));
        QVERIFY(exam);
        // openExam() returned the page because error is also a state other than loading; this line
        // tells a failed load from a finished one.
        QCOMPARE(exam->area()->shown(), LoadingAndError::Shown::error);
        QTRY_VERIFY(!snackMessages().isEmpty());
        // The bar stays, with its way back.
        QVERIFY(exam->appBar()->backButton()->isVisible());
        click(exam->appBar()->backButton());
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    void aFailedSubmissionKeepsTheAnswers()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("5"));
        QVERIFY(exam);
        click(tile(0, 0));
        click(tile(1, 1));
        click(tile(2, 3));
        // The server fails before it scores anything.
        m_server.setFault({ { "method", "POST" },
                            { "path", "exam/5" },
                            { "times", 1 },
                            { "status", 500 },
                            { "json", { { "status", false }, { "message", "تعذر حفظ الإجابات" } } } });
        click(exam->sendButton());
        // The snack bar shows the message from the body of the failed reply.
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تعذر حفظ الإجابات")));
        // The flag has to fall again after a failure, otherwise the page would stay in its sending
        // state and the second attempt below could not start.
        QTRY_VERIFY(!exam->isSending());
        QVERIFY(exam->sendButton());
        QVERIFY(!resultDialog());
        QVERIFY(!exam->isResult());
        QCOMPARE(exam->appBar()->title(), QStringLiteral("الامتحان"));
        // The choices stay, and stay locked, so the second attempt sends the same three answers
        // without any new click.
        QCOMPARE(checkedTiles(), QStringList({ "1:1", "2:2", "3:4" }));
        // ... and it can be sent again.
        click(exam->sendButton());
        QTRY_VERIFY(resultDialog());
        // 3/3 shows that the second attempt carried all the answers and that the failed one had
        // not used up the exam.
        QCOMPARE(resultDialog()->scoreText(), QStringLiteral("3/3"));
    }

    // Down and Up walk the choices, Space and Enter choose, Ctrl+Enter sends from anywhere.
    void theKeyboardAnswersTheExam()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("3"));
        QVERIFY(exam);
        // A widget gets keyboard focus only in the active window, so the activation has to be
        // complete before the first setFocus().
        m_app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        tile(0, 0)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), tile(0, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Down moves the focus without choosing. After Space only "1:2" is checked, so the first
        // tile was passed over untouched.
        QCOMPARE(QApplication::focusWidget(), tile(0, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(checkedTiles(), QStringList({ "1:2" }));
        // Past the last choice of a question comes the first of the next.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // From the second choice of question 1, three steps down lead to its third, its fourth,
        // and then the first choice of question 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), tile(1, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Up crosses the same border backwards, to the last choice of the question before.
        QCOMPARE(QApplication::focusWidget(), tile(0, 3));
        // Two steps from the fourth choice of question 1 reach the second choice of question 2,
        // which Return then chooses as "2:2".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(checkedTiles(), QStringList({ "1:2", "2:2" }));
        // With Ctrl held, Return sends instead of choosing. Question 3 is still open, so the same
        // check as behind the send button stops it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(exam->shownErrors(), QStringList({ " * الرجاء الإجابة على السؤال رقم 3" }));
        tile(2, 2)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), tile(2, 2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(resultDialog());
        QCOMPARE(resultDialog()->scoreText(), QStringLiteral("2/3"));
    }

    // A screen reader presses a choice as a click does.
    void aScreenReaderChoosesAnAnswer()
    {
        newStudent();
        QuestionsScreen* exam = openExam(QStringLiteral("4"));
        QVERIFY(exam);
        // The tile is driven through its accessibility interface alone, with no mouse or key
        // event, the way assistive software reaches it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tile(1, 2));
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::RadioButton);
        QCOMPARE(iface->text(QAccessible::Name), tile(1, 2)->answer().answer.value());
        // The description starts with the number of the question, counted from one, so a choice
        // can be understood without the text around it. Index 1 is question 2.
        QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("السؤال 2: ")));
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(checkedTiles(), QStringList({ "2:3" }));
        // The state reported to assistive software has to follow the tile's own checked state.
        QVERIFY(iface->state().checked);
    }

    // Each row gives the mode, whether the tile is the chosen one, the verdicts of the chosen
    // answer and of the tile's own, and the expected fill as a word that tileColours() turns into
    // a colour.
    void tileColours_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("isChosen");
        QTest::addColumn<std::optional<bool>>("chosenCorrect");
        QTest::addColumn<std::optional<bool>>("answerCorrect");
        QTest::addColumn<QString>("fill");
        // Verdicts are present, but outside the result they must not show, so the fill is white.
        QTest::newRow("answering") << false << true << std::optional<bool>(false) << std::optional<bool>(true)
                                   << "white";
        QTest::newRow("chosen, right")
            << true << true << std::optional<bool>(true) << std::optional<bool>(true) << "primary";
        QTest::newRow("chosen, wrong")
            << true << true << std::optional<bool>(false) << std::optional<bool>(false) << "red";
        // The chosen copy has no verdict, so the tile's own decides. In the next row neither is
        // known and the tile stays white.
        QTest::newRow("chosen, unknown, the right one")
            << true << true << std::optional<bool>() << std::optional<bool>(true) << "primary";
        QTest::newRow("chosen, unknown")
            << true << true << std::optional<bool>() << std::optional<bool>() << "white";
        // The right answer is tinted even though the student chose another one.
        QTest::newRow("another, the right one")
            << true << false << std::optional<bool>(false) << std::optional<bool>(true) << "primary";
        QTest::newRow("another, wrong")
            << true << false << std::optional<bool>(false) << std::optional<bool>(false) << "white";
        // Has the same flags as a row for another choice; tileColours() knows it by its name and
        // leaves the choice empty.
        QTest::newRow("nothing chosen, the right one")
            << true << false << std::optional<bool>() << std::optional<bool>(true) << "primary";
    }

    void tileColours()
    {
        QFETCH(bool, result);
        QFETCH(bool, isChosen);
        QFETCH(std::optional<bool>, chosenCorrect);
        QFETCH(std::optional<bool>, answerCorrect);
        QFETCH(QString, fill);
        // The tile has id 1 throughout. A chosen answer with id 1 is this tile, and one with id 2
        // is another choice of the question.
        const Answers tileAnswer = answer(1, answerCorrect);
        // Stays empty only for the row named "nothing chosen, the right one". The name is compared
        // below, so renaming that row means changing it there too.
        std::optional<Answers> chosen;
        if (isChosen)
            chosen = answer(1, chosenCorrect);
        else if (QTest::currentDataTag() != QLatin1String("nothing chosen, the right one"))
            chosen = answer(2, chosenCorrect);
        const QColor expected = fill == QLatin1String("primary") ? half(AppColors::primiry())
            : fill == QLatin1String("red")                       ? half(AppColors::red())
                                                                 : AppColors::white();
        QCOMPARE(QuestionWidget::tileFill(tileAnswer, chosen, result), expected);
    }

    void resultDialogFigures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("score");
        QTest::newRow("seven of ten") << R"({"data":{"correct_answers":7,"total":10}})"
                                      << "7/10";
        // A missing object, a missing field and an explicit null all count as 0, each figure on
        // its own: {"total":5} alone gives 0/5.
        QTest::newRow("no data") << R"({})"
                                 << "0/0";
        QTest::newRow("no correct answers") << R"({"data":{"total":5}})"
                                            << "0/5";
        QTest::newRow("nulls") << R"({"data":{"correct_answers":null,"total":null}})"
                               << "0/0";
    }

    void resultDialogFigures()
    {
        QFETCH(QString, body);
        QFETCH(QString, score);
        openWindow(Routes::layout);
        // The dialog is opened straight from a parsed body, without an exam page under it, so its
        // figures can come only from the sheet.
        ResultDialog* dialog
            = ResultDialog::open(SheetModel::fromJson(ordered_json::parse(body.toStdString())));
        QVERIFY(dialog);
        QCOMPARE(nav()->topRoute(), Dialogs::resultDialog);
        QCOMPARE(dialog->scoreText(), score);
        QCOMPARE(dialog->findChild<CustomText*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("نتيجة الامتحان"));
        QCOMPARE(dialog->okButton()->text(), QStringLiteral("حسنا"));
        QCOMPARE(dialog->accessibleName(), QStringLiteral("نتيجة الامتحان"));
        click(dialog->okButton());
        // With the layout directly beneath, the button's whole effect is to close the dialog.
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    // The lesson's exam block: a button for an enrolled student, nothing for anyone else.
    void theLessonOpensItsExam_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("enrolled") << true;
        QTest::newRow("guest") << false;
    }

    void theLessonOpensItsExam()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            signInStudent();
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        auto* lesson = qobject_cast<LessonScreen*>(top());
        QVERIFY(lesson);
        QTRY_COMPARE(lesson->area()->shown(), LoadingAndError::Shown::child);
        // Guest and student both get seven blocks. Waiting for them first means that a missing
        // button is really absent and not merely late.
        QTRY_COMPARE(lesson->blockViews().size(), 7);
        ExamWidget* button = lesson->findChild<ExamWidget*>();
        if (!signedIn) {
            QVERIFY(!button);
            return;
        }
        QVERIFY(button);
        QCOMPARE(button->label(), QStringLiteral("امتحان"));
        QCOMPARE(button->labelColor(), AppColors::white());
        QVERIFY(!button->examId().isEmpty());
        click(button);
        QCOMPARE(nav()->topRoute(), Routes::questions);
        QCOMPARE(page()->examId(), button->examId());
        QTRY_COMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        // One press makes one request: the button opens a single page, and that page loads its
        // exam once.
        QCOMPARE(requestsTo(m_server, "GET", "exam/" + button->examId().toStdString()).size(),
                 std::size_t(1));
    }

    // A button that is not enrolled does nothing.
    void anExamButtonWithoutEnrolmentDoesNothing()
    {
        openWindow(Routes::layout);
        // The second argument is the enrolment. The page on top is the parent, so it deletes the
        // button along with itself.
        auto* button = new ExamWidget(QStringLiteral("1"), false, top());
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        click(button);
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    void theIntroductionStartsTheExamItWasOpenedFor()
    {
        newStudent();
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::assignments, ExamArgs { QStringLiteral("3") });
        auto* intro = qobject_cast<AssignmentsScreen*>(top());
        QVERIFY(intro);
        QVERIFY(intro->appBar()->title().isEmpty());
        QCOMPARE(intro->startButton()->label(), QStringLiteral("ابدأ الامتحان"));
        QCOMPARE(intro->skipButton()->backgroundColor(), AppColors::black());
        click(intro->startButton());
        QCOMPARE(nav()->topRoute(), Routes::questions);
        // The introduction passes on the exam id it was opened with.
        QCOMPARE(page()->examId(), QStringLiteral("3"));
        QTRY_COMPARE(page()->questionWidgets().size(), 3);
        // Going back uncovers the same introduction page, so the intro pointer is still good for
        // the next click.
        nav()->pop();
        // "تخطي الامتحان" leaves the introduction.
        click(intro->skipButton());
        QCOMPARE(nav()->topRoute(), Routes::layout);

        // Opened without an exam, there is nothing to start.
        nav()->pushNamed(Routes::assignments);
        intro = qobject_cast<AssignmentsScreen*>(top());
        QVERIFY(intro);
        // Without an exam id the button is there but has no action, and the click must leave the
        // route as it is.
        QVERIFY(!intro->startButton()->hasAction());
        QTest::mouseClick(intro->startButton(), Qt::LeftButton);
        QCOMPARE(nav()->topRoute(), Routes::assignments);
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        const QString w = QString::number(width);
        // The exam is submitted below, so each width needs its own student; with a shared one the
        // second width would open the exam as a result.
        newStudent();
        // Opened here with the row's width, so openExam() finds a window and does not apply its
        // default size.
        openWindow(Routes::layout, {}, QSize(width, 800));
        QuestionsScreen* exam = openExam(QStringLiteral("1"));
        QVERIFY(exam);
        // Pressed directly: a wide window is drawn scaled, where a synthetic click misses.
        tile(0, 0)->click();
        exam->sendButton()->click();
        // Runs the event loop for a moment, so that pending layout and painting are done before
        // the picture is taken.
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-errors-") + w);
        // Question 1 was answered before the first send, so these two complete the exam and the
        // next send is accepted.
        tile(1, 1)->click();
        tile(2, 0)->click();
        exam->sendButton()->click();
        QTRY_VERIFY(resultDialog());
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-dialog-") + w);
        resultDialog()->okButton()->click();
        QTRY_VERIFY(exam->isResult());
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-result-") + w);
        exam->findChild<TextLinkButton*>(QStringLiteral("sheetDetailsButton"))->click();
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-sheet-") + w);
        // The first pop leaves the sheet and the second the result page, so the exam is then
        // loaded again from the server as a taken one.
        nav()->pop();
        nav()->pop();
        exam = openExam(QStringLiteral("1"));
        QVERIFY(exam);
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-reopened-") + w);
        nav()->pushNamed(Routes::assignments, ExamArgs { QStringLiteral("1") });
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-intro-") + w);
        nav()->pushNamed(Routes::questions, ExamArgs { QStringLiteral("7") });
        // The exam is pushed over the introduction without openExam(), so the wait for its content
        // is done here. The pages left open go away with the client in cleanup().
        QTRY_COMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        QTest::qWait(100);
        saveShot(m_app.get(), QStringLiteral("exam-noid-") + w);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestExamScreens)
#include "tst_exam_screens.moc"
