/*
 * Runs the course page in a window against a test server, acts on it with simulated clicks and key
 * presses, and checks which controls are visible, which route is on top, which snack messages came
 * up and which requests were logged. The server is started once for the whole class, while each
 * test gets its own client and its own manual clock. A test usually signs in or stays a guest,
 * sets a server fault if it needs one, calls openCourse and then reaches the widgets through
 * page(). Signing in and setting the fault come before openCourse, because the page takes its
 * course from the reply that call waits for.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/repo/cart/cart_repo.h"
#include "presentation/componants/circle_icon_button.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/layout/home_layout.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/auth/text_link_button.h"
#include "presentation/screens/cart/cubit/cart_cubit.h"
#include "presentation/screens/cart/my_cart_screen.h"
#include "presentation/screens/course_details/course_details_screen.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/cart_added_dialog.h"
#include "presentation/screens/course_details/widgets/course_content_item.h"
#include "presentation/screens/course_details/widgets/course_content_list.h"
#include "presentation/screens/course_details/widgets/course_title_and_details.h"
#include "presentation/screens/course_details/widgets/cover_widget.h"
#include "presentation/screens/course_details/widgets/expand_card_in_side.h"
#include "presentation/screens/course_details/widgets/instructor_info_card.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/splash/cubit/share_link_prefix.h"
#include "presentation/shared/tap_handler.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/url_catcher.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using Json = nlohmann::json;

// The course page in the real window against the demo server: what each kind of visitor is
// offered, the outline and its lesson gate, the add to cart and its dialog, and the back rule.
//
// The demo student is enrolled in courses 1, 7 and 12 and has course 2 in the cart; courses 3 and
// up are neither. Tests that change a cart do it as a new account.
class TestCourseDetails : public QObject, ScreenFixture
{
    Q_OBJECT

    CourseDetails* page() const { return qobject_cast<CourseDetails*>(top()); }

    // A failed check in a helper such as this one returns from the helper only; the calling test
    // is marked as failed but goes on.
    void signInStudent()
    {
        await(AuthCubit::get(nullptr).login(kStudent, kStudentPassword));
        QVERIFY(!Utiles::userToken.isEmpty());
    }

    void newBuyer()
    {
        static int buyers = 0;
        ++buyers;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("details%1@example.com").arg(buyers),
                                 QStringLiteral("05%1").arg(82000000 + buyers)));
    }

    // Opens the course page over the layout and waits for the course.
    void openCourse(const QString& id, bool onLayout = true, QSize size = QSize(1000, 800))
    {
        // Over the layout, the stack is the layout with the course page on top, so back has
        // something to return to. Otherwise the course page is the only route.
        if (onLayout) {
            openWindow(Routes::layout, {}, size);
            nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { id });
        } else {
            openWindow(Routes::courseDetails, CourseDetailsArgs { id }, size);
        }
        // page() is null when the top route holds some other widget.
        QVERIFY(page());
        // Either an outline or the error view ends the wait. Without the second condition the
        // tests of courses that fail to load would run into the timeout here.
        QTRY_VERIFY(page()->outline() || page()->area()->shown() == LoadingAndError::Shown::error);
    }

    // A null widget counts as not shown, so a control that was never created and one that is
    // hidden give the same answer. Visibility is asked relative to the page, so a widget inside a
    // hidden parent is not shown either.
    bool shown(QWidget* w) const { return w && w->isVisibleTo(page()); }

    // An index out of range gives null instead of an assertion, so callers must know that the
    // section exists.
    ExpandCardInSide* section(int i) const { return page()->outline()->sectionCards().value(i); }

    // Returns the first lesson whose free flag matches, or null if there is none. Rows in closed
    // sections are found as well, so a row returned here may not be clickable yet.
    CourseContentItem* lessonRow(bool free) const
    {
        for (auto* row : page()->outline()->findChildren<CourseContentItem*>())
            if (row->lesson().isFree == free)
                return row;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    void init()
    {
        // The clock is in place before a test opens its window. Tests that depend on a fade move
        // it forward themselves instead of waiting in real time.
        QVERIFY(newClientWithDevice());
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
    }
    void cleanup()
    {
        // The client is closed first, so that the window is gone before the manual clock is taken
        // away.
        closeClient();
        Clock::install(nullptr);
    }

    void eachVisitorIsOfferedWhatFitsTheirAccess_data()
    {
        // The flags after the course id are the expected visibility of each control. A course in
        // the cart but not enrolled offers none of them, since it can be neither added again nor
        // studied yet.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("course");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("cart");
        QTest::addColumn<bool>("students");
        QTest::addColumn<bool>("groups");
        QTest::newRow("signed out") << "guest"
                                    << "3" << false << true << false << false;
        QTest::newRow("signed in, not enrolled") << "student"
                                                 << "3" << false << true << false << false;
        QTest::newRow("signed in, in the cart") << "student"
                                                << "2" << false << false << false << false;
        QTest::newRow("enrolled") << "student"
                                  << "1" << true << false << true << true;
    }
    void eachVisitorIsOfferedWhatFitsTheirAccess()
    {
        // Only the value "student" signs in; with "guest" the new client stays signed out.
        QFETCH(QString, who);
        QFETCH(QString, course);
        if (who == QLatin1String("student"))
            signInStudent();
        openCourse(course);
        QFETCH(bool, question);
        QFETCH(bool, cart);
        QFETCH(bool, students);
        QFETCH(bool, groups);
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        QCOMPARE(shown(page()->questionButton()), question);
        // Sharing has no column because it is expected for each kind of visitor.
        QVERIFY(shown(page()->shareButton()));
        QCOMPARE(shown(page()->cartButton()), cart);
        QCOMPARE(shown(page()->studentsButton()), students);
        // "اشتري الان" follows the cart button.
        QCOMPARE(shown(page()->outline()->buyButton()), cart);
        QCOMPARE(shown(page()->details()->findChild<QWidget*>(QStringLiteral("groupLinksHeading"))), groups);
        // Course 1 has a WhatsApp group and no Telegram group.
        QCOMPARE(shown(page()->details()->whatsappButton()), groups);
        // The pointer itself is checked, so in all rows the button must not exist at all, which is
        // stricter than being hidden.
        QVERIFY(!page()->details()->telegramButton());
    }

    // A reply without the two access flags leaves the page unable to tell whether the student is
    // enrolled or has the course in the cart. The page must then offer neither set of controls,
    // and treat locked lessons as it does for someone who is not enrolled.
    void absentFlagsOfferNeitherTheCartNorTheStudentsControls()
    {
        signInStudent();
        // The student is enrolled in course 1, so with the flags present this would be the
        // "enrolled" row above, with the question and students buttons visible. Removing them from
        // the reply is the only difference.
        m_server.setFault({ { "method", "GET" },
                            { "path", "course/1" },
                            { "times", 1 },
                            { "remove", Json::array({ "/data/is_enrolled", "/data/is_added_cart" }) } });
        openCourse(QStringLiteral("1"));
        for (CircleIconButton* b :
             { page()->questionButton(), page()->cartButton(), page()->studentsButton() })
            QVERIFY2(!shown(b), qPrintable(b->objectName()));
        QVERIFY(shown(page()->shareButton()));
        QVERIFY(!shown(page()->outline()->buyButton()));
        // Only free lessons open.
        lessonRow(false)->open();
        // The refusal shows in two ways: the course page stays on top and a message explains why.
        // If there were no message, value(0) would give an empty string and the comparison would
        // fail.
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        QCOMPARE(snackMessages().value(0), QStringLiteral("يجب الاشتراك في الدورة لمشاهدة الدرس"));
    }

    void withTheSalesSwitchOffTheTitleRowGoesButTheCartStays()
    {
        // The switch is global, so it is off only while the page is opened and is restored before
        // the checks, which could otherwise end the test and leave it off for later ones. A failed
        // check inside openCourse returns only from that helper, so the restoring line still runs.
        Utiles::isEnabled = false;
        openCourse(QStringLiteral("3"));
        Utiles::isEnabled = true;
        QVERIFY(!page()->findChild<CustomText*>(QStringLiteral("courseTitle")));
        QVERIFY(!page()->findChild<CustomText*>(QStringLiteral("coursePrice")));
        QVERIFY(shown(page()->cartButton()));
    }

    void theRatingPanelShowsTheAverageAndItsStars_data()
    {
        // Stars are filled by the whole part of the average, without rounding up: 3.6 fills three
        // and leaves two empty. A missing rating reads as 0.0 with no star filled.
        QTest::addColumn<Json>("rating");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filled");
        QTest::newRow("3.6") << Json(3.6) << "3.6" << 3;
        QTest::newRow("whole") << Json(4) << "4.0" << 4;
        QTest::newRow("absent") << Json(nullptr) << "0.0" << 0;
    }
    void theRatingPanelShowsTheAverageAndItsStars()
    {
        QFETCH(Json, rating);
        QFETCH(QString, text);
        QFETCH(int, filled);
        // Both rating fields get the same value, so the expected text holds whichever of them the
        // page reads.
        m_server.setFault({ { "method", "GET" },
                            { "path", "course/3" },
                            { "times", 1 },
                            { "patch",
                              Json::array({ { { "pointer", "/data/rating" }, { "value", rating } },
                                            { { "pointer", "/data/rate_avg" }, { "value", rating } } }) } });
        openCourse(QStringLiteral("3"));
        QCOMPARE(page()->findChild<CustomText*>(QStringLiteral("courseRating"))->text(), text);
        QWidget* stars = page()->details()->findChild<QWidget*>(QStringLiteral("ratingStars"));
        QCOMPARE(stars->findChildren<QWidget*>(QStringLiteral("filledStar")).size(), filled);
        // Filled and empty stars must always add up to five.
        QCOMPARE(stars->findChildren<QWidget*>(QStringLiteral("emptyStar")).size(), 5 - filled);
    }

    void theRatingPanelMovesToTheComments()
    {
        openCourse(QStringLiteral("3"));
        click(page()->details()->ratingPanel());
        // The controller and the view are checked separately, since the click has to move both to
        // the second tab.
        QCOMPARE(page()->tabController()->index(), 1);
        QCOMPARE(page()->tabView()->currentIndex(), 1);
        QVERIFY(page()->commentsTab());
    }

    // A section has two states here: isExpanded changes with the click, while isBodyShown stays
    // true until the closing fade has run out. The manual clock makes the time between them
    // testable.
    void oneSectionIsOpenAtATime()
    {
        openCourse(QStringLiteral("3"));
        // The steps below open section 0 and then section 1, so the course needs at least two.
        QVERIFY(page()->outline()->sectionCards().size() >= 2);
        for (ExpandCardInSide* card : page()->outline()->sectionCards())
            QVERIFY(!card->isExpanded() && !card->isBodyShown());
        click(section(0)->header());
        QCOMPARE(page()->outline()->openSection(), std::optional<int>(0));
        QVERIFY(section(0)->isExpanded() && section(0)->isBodyShown());
        // Opening another closes the first; its body leaves once it has faded out.
        click(section(1)->header());
        QCOMPARE(page()->outline()->openSection(), std::optional<int>(1));
        QVERIFY(!section(0)->isExpanded() && section(1)->isExpanded());
        // The clock has not moved since the click, so the closed section still shows its body.
        QVERIFY(section(0)->isBodyShown());
        m_clock->advance(ExpandCardInSide::fadeMs);
        QVERIFY(!section(0)->isBodyShown());
        // Closing the open one leaves none open; the keyboard does what a click does.
        section(1)->header()->setFocus();
        // Section 1 is the open one at this point, so the key closes it and openSection becomes
        // empty.
        QTest::keyClick(section(1)->header(), Qt::Key_Space);
        QCOMPARE(page()->outline()->openSection(), std::nullopt);
        m_clock->advance(ExpandCardInSide::fadeMs);
        QVERIFY(!section(1)->isBodyShown());
        // Closed and opened again before the fade ended: the body stays.
        click(section(1)->header());
        // The section starts closed, so the three clicks open, close and reopen it with no time
        // passing in between. The fade started by the second click must not hide the body once the
        // clock moves on.
        click(section(1)->header());
        click(section(1)->header());
        m_clock->advance(ExpandCardInSide::fadeMs);
        QVERIFY(section(1)->isExpanded() && section(1)->isBodyShown());
    }

    void theLessonGate_data()
    {
        // A lesson opens if it is free or the visitor is enrolled; the rows cover each reason
        // alone and the case with neither.
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("free");
        QTest::addColumn<bool>("opens");
        QTest::newRow("visitor, free lesson") << false << true << true;
        QTest::newRow("visitor, locked lesson") << false << false << false;
        QTest::newRow("enrolled, locked lesson") << true << false << true;
    }
    void theLessonGate()
    {
        QFETCH(bool, enrolled);
        QFETCH(bool, free);
        QFETCH(bool, opens);
        if (enrolled)
            signInStudent();
        // The student is enrolled in course 1, and a guest has no access to the locked lessons of
        // course 3.
        openCourse(enrolled ? QStringLiteral("1") : QStringLiteral("3"));
        CourseContentItem* row = lessonRow(free);
        QVERIFY(row);
        // The padlock follows the lesson's free flag alone, so an enrolled student sees it too, on
        // a lesson that will open.
        QCOMPARE(row->showsPadlock(), !free);
        QCOMPARE(row->findChild<QWidget*>(QStringLiteral("lessonPadlock")) != nullptr, !free);
        click(section(0)->header());
        // Opens one section after another until the row can be clicked. For a row in section 2,
        // section 0 is open at first, the first pass closes it again, the second opens section 1,
        // and the third opens section 2, which ends the loop.
        for (int i = 0; !row->isVisibleTo(page()) && i < page()->outline()->sectionCards().size(); ++i)
            click(section(i)->header());
        click(row);
        if (!opens) {
            QCOMPARE(nav()->topRoute(), Routes::courseDetails);
            QCOMPARE(snackMessages().value(0), QStringLiteral("يجب الاشتراك في الدورة لمشاهدة الدرس"));
            return;
        }
        QCOMPARE(nav()->topRoute(), Routes::lesson);
        auto* lesson = qobject_cast<LessonScreen*>(top());
        // The row is still valid here because the course page stays beneath the lesson.
        QCOMPARE(lesson->lessonId(), row->lesson().id.value_or(QString()));
        // The server agrees: the lesson's blocks load.
        QTRY_VERIFY(!lesson->blockViews().isEmpty());
    }

    void addToCartThenCheckoutOpensTheCartTabWithNothingBeneath()
    {
        // A new account starts with an empty cart, which is what lets the final comparison expect
        // course 4 and nothing else.
        newBuyer();
        openCourse(QStringLiteral("4"));
        click(page()->cartButton());
        QTRY_COMPARE(nav()->topRoute(), Dialogs::cartAddedDialog);
        auto* dialog = qobject_cast<CartAddedDialog*>(nav()->topContent());
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<CustomText*>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("تمت الإضافة للسلة"));
        click(dialog->checkoutButton());
        // Checkout clears the whole stack down to the layout: both the dialog and the course page
        // are gone, so back cannot return to them.
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
        auto* layout = qobject_cast<HomeLayout*>(top());
        QCOMPARE(layout->tabController()->index(), 1);
        QTRY_VERIFY(layout->cartScreen());
        CartCubit& cart = CartCubit::get(nullptr);
        // The items are read only once the controller exists, no load is running and the last page
        // has come back empty. Reading them earlier could miss courses that are still on their
        // way.
        QTRY_VERIFY(cart.cartController && !cart.isLoading && cart.cartController->lastPageIsEmpty());
        QStringList ids;
        for (const Course& c : cart.cartController->items())
            ids << c.id.value_or(QString());
        QCOMPARE(ids, QStringList { QStringLiteral("4") });
    }

    void continueAfterAddingLeavesThePageWithoutTheCartControls_data()
    {
        // The cart button in the bar and the buy button in the outline must lead to the same
        // dialog and the same result.
        QTest::addColumn<QString>("button");
        QTest::newRow("bar") << "bar";
        QTest::newRow("buy now") << "buyNow";
    }
    void continueAfterAddingLeavesThePageWithoutTheCartControls()
    {
        QFETCH(QString, button);
        newBuyer();
        openCourse(QStringLiteral("5"));
        if (button == QLatin1String("bar"))
            click(page()->cartButton());
        else
            click(page()->outline()->buyButton());
        QTRY_COMPARE(nav()->topRoute(), Dialogs::cartAddedDialog);
        click(qobject_cast<CartAddedDialog*>(nav()->topContent())->continueButton());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        // Both controls go, whichever of them was clicked.
        QVERIFY(!shown(page()->cartButton()));
        QVERIFY(!shown(page()->outline()->buyButton()));
        // The page's own course must carry the new flag, not just the buttons.
        QCOMPARE(page()->course().isAddedCart, std::optional<bool>(true));
        // The server took it once.
        QCOMPARE(requestsTo(m_server, "POST", "cart").size(), std::size_t(1));
    }

    void aRefusedAddChangesNothing()
    {
        newBuyer();
        openCourse(QStringLiteral("6"));
        // The course is added behind the page's back, after it has loaded. The page still believes
        // it is not in the cart and shows the button, so the click sends a second add, which the
        // server refuses.
        QVERIFY(await(CartRepo::addToCart(QStringLiteral("6"))).has_value());
        click(page()->cartButton());
        QTRY_VERIFY(!snackMessages().isEmpty());
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
        QVERIFY(shown(page()->cartButton()));
        // An absent flag counts as true here, so the check passes only if the flag is present and
        // still false.
        QVERIFY(!page()->course().isAddedCart.value_or(true));
    }

    void aGuestIsAskedToSignInBeforeAdding()
    {
        openCourse(QStringLiteral("3"));
        click(page()->cartButton());
        QCOMPARE(nav()->topRoute(), Dialogs::loginRequiredSheet);
        // No request may have been sent: the sign-in sheet comes before the add, not after a
        // refusal by the server.
        QVERIFY(requestsTo(m_server, "POST", "cart").empty());
    }

    void backClosesThePageOrOpensTheLayoutWhenNothingIsBeneath_data()
    {
        // The two columns combine whether the layout lies beneath with which way back is used. The
        // four rows share one expected end.
        QTest::addColumn<bool>("onLayout");
        QTest::addColumn<bool>("systemBack");
        QTest::newRow("over the layout, button") << true << false;
        QTest::newRow("over the layout, Esc") << true << true;
        QTest::newRow("alone, button") << false << false;
        QTest::newRow("alone, Esc") << false << true;
    }
    void backClosesThePageOrOpensTheLayoutWhenNothingIsBeneath()
    {
        QFETCH(bool, onLayout);
        QFETCH(bool, systemBack);
        openCourse(QStringLiteral("3"), onLayout);
        if (systemBack)
            QTest::keyClick(nav(), Qt::Key_Escape);
        else
            click(page()->backButton());
        // With the layout beneath, back removes the course page; alone, it puts the layout in its
        // place. Either way exactly one route is left.
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
        QVERIFY(qobject_cast<HomeLayout*>(top()));
    }

    void aCourseThatCannotBeLoadedShowsTheErrorAndKeepsBack_data()
    {
        // The empty object stands for no fault at all and selects an unknown id instead. The other
        // rows give replies that cannot be read as a course: data that is a string, data that is
        // missing, and a title that is a number.
        QTest::addColumn<Json>("fault");
        QTest::newRow("unknown course") << Json::object();
        QTest::newRow("data of another type") << Json { { "json", { { "status", true }, { "data", "x" } } } };
        QTest::newRow("no data") << Json { { "json", { { "status", true } } } };
        QTest::newRow("title of another type")
            << Json { { "patch", Json::array({ { { "pointer", "/data/title" }, { "value", 5 } } }) } };
    }
    void aCourseThatCannotBeLoadedShowsTheErrorAndKeepsBack()
    {
        QFETCH(Json, fault);
        QString id = QStringLiteral("3");
        // Must be tested before the method and path are filled in, because after that no fault
        // would be empty.
        if (fault.empty()) {
            id = QStringLiteral("99999");
        } else {
            fault["method"] = "GET";
            fault["path"] = "course/3";
            m_server.setFault(fault);
        }
        openCourse(id);
        QTRY_COMPARE(page()->area()->shown(), LoadingAndError::Shown::error);
        QCOMPARE(CourseDetailsCubit::get(nullptr).state().is<CourseDetailsError>(), true);
        QVERIFY(!snackMessages().isEmpty());
        // The page keeps a default course, with nothing from a partly readable reply, such as the
        // one with only a wrong title.
        QCOMPARE(page()->course(), Course {});
        for (CircleIconButton* b : { page()->questionButton(), page()->shareButton(), page()->cartButton(),
                                     page()->studentsButton() })
            QVERIFY(!shown(b));
        // Back is the one control that must work without a course, or the visitor would be stuck
        // on the error.
        click(page()->backButton());
        QCOMPARE(nav()->topRoute(), Routes::layout);
    }

    void aCourseOpenedAgainShowsAtOnceWhileItLoads()
    {
        openCourse(QStringLiteral("3"));
        nav()->pop();
        // The delay keeps the new reply away while the next checks run, so what they see must come
        // from the first visit.
        m_server.setFault({ { "method", "GET" }, { "path", "course/3" }, { "delay_ms", 300 } });
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { QStringLiteral("3") });
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        QVERIFY(page()->outline());
        QCOMPARE(page()->course().id, std::optional<QString>(QStringLiteral("3")));
        // When the fresh reply arrives, the content must still be there.
        QTRY_VERIFY(CourseDetailsCubit::get(nullptr).state().is<CourseDetailsSuccess>());
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::child);
        // Another course has nothing to show before it loads.
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { QStringLiteral("4") });
        // Checked straight after the push, before a reply can be handled. Course 3 is known by
        // now, but its content must not appear under course 4.
        QCOMPARE(page()->area()->shown(), LoadingAndError::Shown::loading);
    }

    void shareOffersTheCoursesLink()
    {
        openCourse(QStringLiteral("3"));
        click(page()->shareButton());
        QMenu* menu = nullptr;
        // The assignment inside the condition is deliberate: each retry looks for the open popup
        // again and keeps it in menu once it is found.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QVERIFY(!menu->actions().isEmpty());
        const QString link = page()->course().link.value_or(QString());
        // Only the end of the link is compared, so the test does not depend on the address in
        // front of it.
        QVERIFY(link.endsWith(QLatin1String("course_share/3")));
        menu->actions().first()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), link);
    }

    void theInstructorCardOpensTheirPage()
    {
        openCourse(QStringLiteral("3"));
        InstructorInfoCard* card = page()->details()->instructorCard();
        // The checks below use both the card and the course's instructor, so the course opened
        // here must have one.
        QVERIFY(card);
        const QString name = page()->course().instructor->name.value_or(QString());
        QCOMPARE(card->findChild<CustomText*>(QStringLiteral("instructorName"))->text(), name);
        click(card->profileButton());
        QCOMPARE(nav()->topRoute(), Routes::mentorDetails);
    }

    void groupLinksOpenOnlyWebAddresses_data()
    {
        // An empty link does nothing and says nothing, while a link with a scheme that is not
        // accepted gives a message. The two outcomes are therefore separate columns.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("failed");
        QTest::newRow("https") << "https://chat.whatsapp.com/x" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("a program") << "file:///usr/bin/xterm" << false << true;
    }
    void groupLinksOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        QFETCH(bool, failed);
        // openGroupLink is called without a course page, so the layout is opened to give the
        // message a window.
        openWindow(Routes::layout);
        // Both catchers must exist before the call, so that an address that does get opened ends
        // up in their lists. The file list has to stay empty in each row, including the one that
        // passes a file address.
        UrlCatcher https(QStringLiteral("https"));
        UrlCatcher file(QStringLiteral("file"));
        CourseTitleAndDetails::openGroupLink(link);
        QCOMPARE(https.opened.size(), opened ? 1 : 0);
        QVERIFY(file.opened.isEmpty());
        QCOMPARE(snackMessages().contains(QStringLiteral("لا يمكن فتح الرابط")), failed);
    }

    void theCoverTurnsItsPagesWithoutWrapping()
    {
        // Course 1 has a promotional video.
        openCourse(QStringLiteral("1"));
        CoverWidget* cover = page()->cover();
        QCOMPARE(cover->pageCount(), 2);
        QCOMPARE(cover->currentPage(), 0);
        // The player appears only once its page has been shown: it is null on page 0 and exists
        // after the turn to page 1.
        QVERIFY(!cover->player());
        QVERIFY(!shown(cover->previousButton()));
        click(cover->nextButton());
        QCOMPARE(cover->currentPage(), 1);
        QVERIFY(cover->player());
        QVERIFY(!shown(cover->nextButton()));
        // With two pages the valid indexes are 0 and 1. Asking for 2 leaves page 1 in place
        // instead of wrapping to 0, and asking for -1 further down leaves page 0.
        cover->showPage(2);
        QCOMPARE(cover->currentPage(), 1);
        click(cover->previousButton());
        QCOMPARE(cover->currentPage(), 0);
        cover->showPage(-1);
        QCOMPARE(cover->currentPage(), 0);
        // Nothing turns by itself.
        m_clock->advance(60000);
        QCOMPARE(cover->currentPage(), 0);
    }

    void aCourseWithoutVideoHasOnePage()
    {
        openCourse(QStringLiteral("3"));
        // A single page leaves nowhere to turn, so both arrows are hidden.
        QCOMPARE(page()->cover()->pageCount(), 1);
        QVERIFY(!shown(page()->cover()->nextButton()));
        QVERIFY(!shown(page()->cover()->previousButton()));
    }

    void theKeyboardGoesBackAndSearches()
    {
        openCourse(QStringLiteral("3"));
        // Backspace outside a text field goes back, like Alt+Left.
        QTest::keyClick(page()->backButton(), Qt::Key_Backspace);
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
        // Backspace has closed the page, so it is opened again for the second shortcut.
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { QStringLiteral("3") });
        QTest::keyClick(nav(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(nav()->routeNames(), QStringList { Routes::layout });
        // Ctrl+F on the layout opens the course list with its search box.
        m_app->activateWindow();
        // The shortcut is sent to the focused widget, and focus is dependable only once the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        // keyClick needs a widget, so the window itself takes the key when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_app.get(), Qt::Key_F,
                        Qt::ControlModifier);
        QTRY_COMPARE(nav()->topRoute(), Dialogs::searchCoursesDialog);
        // The search dialog lies over the course list, so closing it leaves the visitor there
        // rather than on the layout.
        QCOMPARE(nav()->routeNames(),
                 QStringList({ Routes::layout, Routes::coursesScreen, Dialogs::searchCoursesDialog }));
    }

    void aSharedCourseLinkOpensThePageOverTheLayout()
    {
        openWindow(Routes::layout);
        // The segment selects the kind of link and the remaining part, 7 here, is the course id
        // that the page must receive.
        ShareLinkPrefix::fromSegment(QStringLiteral("course_share")).handleDeepLink(QStringLiteral("7"));
        QCOMPARE(nav()->routeNames(), QStringList({ Routes::layout, Routes::courseDetails }));
        QTRY_VERIFY(page()->outline());
        QCOMPARE(page()->courseId(), QStringLiteral("7"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("width");
        // Gives four rows, named visitor-1000, student-1000, visitor-1600 and student-1600; the
        // same two values later form the file names.
        for (int w : { 1000, 1600 })
            for (const char* who : { "visitor", "student" })
                QTest::addRow("%s-%d", who, w) << QString::fromLatin1(who) << w;
    }
    void screenshots()
    {
        // Provides dir or skips the test, so normal runs write no pictures.
        SHOTS_DIR_OR_SKIP(dir);
        QFETCH(QString, who);
        QFETCH(int, width);
        if (who == QLatin1String("student"))
            signInStudent();
        openCourse(QStringLiteral("1"), true, QSize(width, 900));
        // Waits for the cover to leave its loading state, whether the picture arrived or failed,
        // so that the grab does not catch a placeholder.
        QTRY_VERIFY(page()->cover()->picture()->state() != NetworkImagesWidgets::State::loading);
        click(section(0)->header());
        QTest::qWait(600);
        top()->grab().save(dir + QStringLiteral("/course-%1-%2.png").arg(who).arg(width));
        // The page is longer than the window, so a second picture is taken from its lower end. The
        // short wait after it lets the scrolled page be painted.
        page()->scrollArea()->verticalScrollBar()->setValue(
            page()->scrollArea()->verticalScrollBar()->maximum());
        QTest::qWait(50);
        top()->grab().save(dir + QStringLiteral("/course-%1-%2-bottom.png").arg(who).arg(width));
    }

    void dialogScreenshot()
    {
        SHOTS_DIR_OR_SKIP(dir);
        // A new account keeps the add from being refused and leaves the demo student's cart as it
        // was.
        newBuyer();
        openCourse(QStringLiteral("8"));
        click(page()->cartButton());
        QTRY_COMPARE(nav()->topRoute(), Dialogs::cartAddedDialog);
        QTest::qWait(300);
        // The whole window is grabbed rather than top(), so that the picture has the dialog
        // together with the page behind it.
        m_app->grab().save(dir + QStringLiteral("/course-cart-dialog.png"));
    }

private:
    // The same object is handed to Clock::install; keeping a pointer here lets the tests advance
    // it. init replaces it for each test.
    std::shared_ptr<ManualClock> m_clock;
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCourseDetails)
#include "tst_course_details.moc"
