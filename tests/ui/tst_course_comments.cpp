/*
 * Opens the comments list and the rating form in a real window, drives them with clicks and keys,
 * and compares what they show with the requests the test server recorded. open() starts the
 * window, replaces the page builder and pushes the course route, whereupon buildHost() creates the
 * tabs that m_tab and m_rate point to. A test must therefore set m_course, and sign in if it needs
 * to, before calling open(). Server faults for the first load also have to be in place by then.
 * Many checks poll with QTRY macros because answers arrive through the event loop.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "domain/repo/courses/courses_repo.h"
#include "presentation/app/page_factory.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/layout/home_layout.h"
#include "presentation/screens/auth/cubit/auth_cubit.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/comment_item_delegate.h"
#include "presentation/screens/course_details/widgets/course_comments_tab.h"
#include "presentation/screens/course_details/widgets/rating_stars.h"
#include "presentation/screens/course_details/widgets/write_rate.h"
#include "presentation/shimmers/comment_shimmer.h"
#include "support/request_log.h"
#include "support/screen_fixture.h"
#include "support/typing.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using Json = nlohmann::json;
using course_details::RateForm;

// Lets RateForm be stored in a QVariant, which QTest::addColumn and QFETCH need for the form
// column.
Q_DECLARE_METATYPE(RateForm)

namespace {
// The controls under `iface` as "role: name" (buttons, list items, text fields, sliders), and the
// buttons that have no name or no press action.
void controlsUnder(QAccessibleInterface* iface, QStringList& controls, QStringList& problems)
{
    // An invisible element ends the walk for its whole subtree, so controls on hidden pages are
    // neither listed nor reported as problems.
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    const QString name = iface->text(QAccessible::Name);
    const QStringList actions
        = iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
    switch (iface->role()) {
    case QAccessible::Button:
        controls << QStringLiteral("button: ") + name;
        // A button needs both a name to be read out and a press action to be triggered. One that
        // lacks either is still listed in controls and is added to problems as well.
        if (name.isEmpty() || !actions.contains(QAccessibleActionInterface::pressAction()))
            problems << QStringLiteral("button \"%1\"").arg(name);
        break;
    case QAccessible::EditableText:
        controls << QStringLiteral("text field: ") + name;
        if (name.isEmpty())
            problems << QStringLiteral("unnamed text field");
        break;
    case QAccessible::Slider:
        controls << QStringLiteral("slider: ") + name;
        break;
    case QAccessible::ListItem:
        controls << QStringLiteral("list item: ") + name;
        break;
    default:
        break;
    }
    // Children are visited whatever the role of their parent, so the stars inside the slider are
    // found as buttons too.
    for (int i = 0; i < iface->childCount(); ++i)
        controlsUnder(iface->child(i), controls, problems);
}

void press(QAccessibleInterface* iface)
{
    // A failed QVERIFY returns from this helper alone. The caller carries on, so it must check the
    // effect of the press itself.
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
} // namespace

// The course page's comments tab and rating form in the real window against the demo server. The
// test puts them on the course page's route by themselves, each as high as half the window, as the
// page's tab view holds them.
class TestCourseComments : public QObject, ScreenFixture
{
    Q_OBJECT

    enum class Mount { comments, rate, both };
    // Read by buildHost() while the route is being built, so open() stores it before pushing the
    // route.
    Mount m_mount = Mount::comments;
    // The same object is handed to WriteRate, so a test can see the form's changes to the course,
    // such as the cart flag, through this pointer.
    std::shared_ptr<Course> m_course;
    // The host widget owns the tab and the form. QPointer turns null once they are destroyed with
    // their page, so a leftover pointer from an earlier window does not dangle.
    QPointer<CourseCommentsTab> m_tab;
    QPointer<WriteRate> m_rate;

    static CourseDetailsCubit& cubit() { return AppHolders::get<CourseDetailsCubit>(); }

    QWidget* buildHost(const Route& route, QWidget* parent)
    {
        auto* host = new QWidget(parent);
        host->setObjectName(QStringLiteral("tabsHost"));
        host->setAutoFillBackground(true);
        host->setPalette(QPalette(AppColors::white()));
        auto* column = new QVBoxLayout(host);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Without a window the fallback is 400, which is half of the 800 that open() asks for.
        const int half = m_app ? m_app->height() / 2 : 400;
        // Mount::both passes this test and the one for the form below, which puts the list above
        // the form.
        if (m_mount != Mount::rate) {
            // The arguments are dereferenced without a check, so the route must be pushed with
            // CourseDetailsArgs, as open() does.
            m_tab = new CourseCommentsTab(route.arg<CourseDetailsArgs>()->id, host);
            m_tab->setFixedHeight(half);
            column->addWidget(m_tab);
        }
        if (m_mount != Mount::comments) {
            m_rate = new WriteRate(m_course, host);
            m_rate->setFixedHeight(half);
            column->addWidget(m_rate);
        }
        // Takes up the remaining height, so a tab mounted alone stays at the top at its fixed
        // height.
        column->addStretch(1);
        return host;
    }

    void open(Mount mount, const QString& courseId, int width = 1000)
    {
        m_mount = mount;
        openWindow(Routes::layout, {}, QSize(width, 800));
        // The window installs the route table; the course page's route then shows the tabs alone.
        WidgetNavigator::setPageBuilder([this](const Route& route, QWidget* parent) {
            // Other routes still go to PageFactory, so a button that leads to the login page or
            // the layout opens the real page.
            if (route.settings.name == Routes::courseDetails)
                return buildHost(route, parent);
            return PageFactory::build(route, parent);
        });
        nav()->pushNamed(Routes::courseDetails, CourseDetailsArgs { courseId });
        QCOMPARE(nav()->topRoute(), Routes::courseDetails);
    }

    // The comments tab once its list shows `expected`.
    void waitForList(PagedListView::Shown expected)
    {
        // The order matters: the tab must be ready before its list is asked for, and the last wait
        // makes sure no page is still being fetched when the test goes on to count requests or
        // rows.
        QVERIFY(m_tab);
        QTRY_VERIFY(m_tab->isReady());
        QTRY_COMPARE(m_tab->list()->shown(), expected);
        QTRY_VERIFY(!m_tab->controller()->isFetching());
    }

    QModelIndex row(int r) const { return m_tab->list()->listView()->model()->index(r, 0); }

    // Signs in the seeded student (enrolled in courses 1, 7 and 12).
    // A new account enrolled with `code`, and its course as the server gives it to that account.
    void newStudentIn(const char* code, const QString& courseId)
    {
        // Static, so the number keeps growing across calls and a later call does not reuse an
        // email or phone already registered on the running server. The first call uses 1 and the
        // phone ending 84000001.
        static int students = 0;
        ++students;
        QVERIFY(signUpNewAccount(m_server, QStringLiteral("rater%1@example.com").arg(students),
                                 QStringLiteral("05%1").arg(84000000 + students)));
        // Enrolment comes before the course is fetched, because the is_enrolled flag in the answer
        // has to reflect it.
        QVERIFY(enrolWithCode(QString::fromLatin1(code)));
        const std::optional<Course> course = await(CoursesRepo::getOneCourses(courseId));
        // isEnrolled is optional, and comparing it with true rejects an absent flag as well as
        // false.
        QVERIFY(course && course->isEnrolled == true);
        m_course = std::make_shared<Course>(*course);
        // Drops the sign-up, enrolment and course requests so that later counts start from
        // nothing.
        m_server.clearRequests();
    }

    void typeComment(const QString& text)
    {
        QVERIFY(m_rate && m_rate->commentField());
        typeText(m_rate->commentField()->textEdit(), text);
    }

    void pressSend() { click(m_rate->sendButton()); }

    // No error becomes an empty string, so the tests can compare it with an expected message that
    // is empty.
    QString fieldError() const { return m_rate->commentField()->errorText().value_or(QString()); }
    QString ratingError() const
    {
        // A hidden label counts as no error, whatever text it may still hold.
        return m_rate->ratingError()->isVisible() ? m_rate->ratingError()->text() : QString();
    }

    void saveShot(QWidget* w, const QString& name)
    {
        SHOTS_DIR_OR_SKIP(dir);
        QVERIFY(w->grab().save(dir + u'/' + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    // One server serves the whole run, while init() makes a new client for each test.
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        QVERIFY(newClientWithDevice());
        // An empty course keeps the pointer valid for tests that mount the form without choosing a
        // course of their own.
        m_course = std::make_shared<Course>();
    }

    void cleanup()
    {
        closeClient();
        // The builder set in open() captures this object and is static state of the navigator, so
        // the regular one is put back after the window has closed.
        WidgetNavigator::setPageBuilder(&PageFactory::build);
    }

    void theCommentsShowAsCardsPageByPage()
    {
        open(Mount::comments, QStringLiteral("1"));
        // Before the list is asked for, the skeleton shimmers.
        QVERIFY(!m_tab->isReady());
        QVERIFY(m_tab->findChild<CommentShimmer*>()->isVisible());
        waitForList(PagedListView::Shown::list);
        // value(0) gives an empty string when no request was recorded, so a missing request shows
        // up as a failed comparison and not as an out-of-range access.
        QCOMPARE(queriesTo(m_server, "GET", "course/1/comments").value(0), QStringLiteral("page=1"));
        QVERIFY(m_tab->controller()->rowCount() >= 10);
        // A row reads as the writer's name, then the stars and the comment.
        const Comment& first = m_tab->controller()->itemAt(0);
        QCOMPARE(row(0).data(Qt::AccessibleTextRole).toString(), first.name.value());
        // The rating is cut to a whole number, as in the row: 4.5 would be read as 4 out of 5.
        QCOMPARE(row(0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("التقييم %1 من 5، %2")
                     .arg(int(first.rate->toDouble()))
                     .arg(first.comment.value()));
        QVERIFY(m_tab->list()->listView()->accessibleName() == QStringLiteral("التعليقات"));
    }

    void theCardsShowWhatTheyHave()
    {
        // Course 4 has no comments of its own: its first page is served as below, the second is empty.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "course/4/comments" },
              { "times", 1 },
              { "json",
                { { "status", true },
                  { "data",
                    Json::array(
                        { { { "name", nullptr }, { "profile", "" }, { "rate", 0 }, { "comment", "بلا اسم" } },
                          { { "name", "سارة" },
                            { "profile", nullptr },
                            { "rate", nullptr },
                            { "comment", "" } },
                          { { "name", "علي" },
                            { "profile", "uploads/students/1.png" },
                            { "rate", 4.5 },
                            { "comment", "ممتاز" } },
                          { { "name", "منى" },
                            { "profile", "uploads/students/missing.png" },
                            { "rate", 0.5 },
                            { "comment", "حسن" } } }) },
                  { "meta", { { "total", 4 } } } } } });
        // Makes the fourth writer's picture fail to load, for the last check of this test.
        m_server.setFault(
            { { "method", "GET" }, { "path", "uploads/students/missing.png" }, { "status", 404 } });
        open(Mount::comments, QStringLiteral("4"));
        waitForList(PagedListView::Shown::list);
        QCOMPARE(m_tab->controller()->rowCount(), 4);

        using R = CommentItemDelegate;
        QCOMPARE(row(0).data(R::nameRole).toString(), QStringLiteral("مستخدم مجهول"));
        QCOMPARE(row(0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("مستخدم مجهول"));
        // -1 stands for no stars at all. A rating of 0 and a null rating both give it, which keeps
        // them apart from 0, the value for a row of five uncoloured stars.
        QCOMPARE(row(0).data(R::starsRole).toInt(), -1);
        // Without stars the description is the comment alone, with no rating in front.
        QCOMPARE(row(0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("بلا اسم"));
        QCOMPARE(row(1).data(R::starsRole).toInt(), -1);
        // 4.5 is cut down to 4, not rounded up to 5, and the spoken description below uses the
        // same number.
        QCOMPARE(row(2).data(R::starsRole).toInt(), 4);
        QCOMPARE(row(2).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("التقييم 4 من 5، ممتاز"));
        // A rating above 0 shows its five stars even with none coloured.
        QCOMPARE(row(3).data(R::starsRole).toInt(), 0);

        // The option is filled in by hand with a direction and a rectangle, so the card's geometry
        // can be asked for without painting. The rectangle has to be set again for the other row.
        QStyleOptionViewItem option;
        option.direction = Qt::RightToLeft;
        option.rect = m_tab->list()->listView()->visualRect(row(0));
        QVERIFY(R::cardOf(option, row(0)).starRects.isEmpty());
        option.rect = m_tab->list()->listView()->visualRect(row(2));
        const R::Card card = R::cardOf(option, row(2));
        // For the 4.5 row the card lays out five stars and fills four of them.
        QCOMPARE(card.starRects.size(), 5);
        QCOMPARE(card.filledStars, 4);
        // Right to left: the avatar at the right edge, the first star right of the last one.
        QVERIFY(card.avatarRect.center().x() > card.nameRect.center().x());
        QVERIFY(card.starRects.first().x() > card.starRects.last().x());

        // No picture, an empty one, one that loads and one that fails.
        const R* delegate = m_tab->delegate();
        QCOMPARE(delegate->pictureState(row(0)), R::Picture::none);
        QCOMPARE(delegate->pictureState(row(1)), R::Picture::none);
        // Loading a picture takes a server answer, so these two states are polled for, while the
        // rows without a picture can be checked at once.
        QTRY_COMPARE(delegate->pictureState(row(2)), R::Picture::loaded);
        QTRY_COMPARE(delegate->pictureState(row(3)), R::Picture::failed);
    }

    void aCourseWithoutCommentsInvitesTheFirst()
    {
        open(Mount::comments, QStringLiteral("8"));
        waitForList(PagedListView::Shown::noItems);
        QCOMPARE(m_tab->findChild<CustomText*>(QStringLiteral("commentsEmptyTitle"))->text(),
                 QStringLiteral("لا توجد تعليقات بعد"));
        QCOMPARE(m_tab->findChild<CustomText*>(QStringLiteral("commentsEmptyHint"))->text(),
                 QStringLiteral("كن أول من يضع تعليقاً على هذه الدورة"));
    }

    void aFailedPageOffersARetryFromPageOne()
    {
        // The fault is used up by one request, so the first load fails and the retry gets the
        // server's normal answer.
        m_server.setFault(
            { { "method", "GET" }, { "path", "course/1/comments" }, { "times", 1 }, { "status", 500 } });
        open(Mount::comments, QStringLiteral("1"));
        waitForList(PagedListView::Shown::firstPageError);
        QCOMPARE(m_tab->findChild<CustomText*>(QStringLiteral("commentsErrorTitle"))->text(),
                 QStringLiteral("حدث خطأ في تحميل التعليقات"));
        QCOMPARE(m_tab->retryButton()->text(), QStringLiteral("إعادة المحاولة"));
        QVERIFY(m_tab->retryButton()->isVisible());
        // Without this, value(0) below would find the failed first request, which also asked for
        // page 1, and prove nothing about the retry.
        m_server.clearRequests();
        click(m_tab->retryButton());
        waitForList(PagedListView::Shown::list);
        QCOMPARE(queriesTo(m_server, "GET", "course/1/comments").value(0), QStringLiteral("page=1"));
    }

    void reloadStartsAgainFromPageOne()
    {
        open(Mount::comments, QStringLiteral("1"));
        waitForList(PagedListView::Shown::list);
        // Reporting the last row as shown is what makes the controller ask for the next page, and
        // the second page key confirms that it did.
        m_tab->controller()->notifyItemShown(m_tab->controller()->rowCount() - 1);
        QTRY_COMPARE(m_tab->controller()->pageKeys().size(), 2);
        m_server.clearRequests();
        // If reload() deletes the old controller, this pointer becomes null and not a stale
        // address that a new controller might happen to share.
        QPointer<PagingController<Comment>> before = m_tab->controller();
        m_tab->reload();
        QVERIFY(m_tab->controller() != before);
        waitForList(PagedListView::Shown::list);
        // The complete list is compared: the reload sends one request, for page 1, and does not
        // fetch the second page again.
        QCOMPARE(queriesTo(m_server, "GET", "course/1/comments"), QStringList({ "page=1" }));
    }

    void theRatingTabFollowsTheSignInAndTheCourse_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("course");
        QTest::addColumn<RateForm>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button"); // "" for none
        QTest::newRow("visitor, enrolled")
            << false << R"({"id":"1","is_enrolled":true})" << RateForm::signIn << "يجب تسجيل الدخول أولاً"
            << "تسجيل الدخول";
        // For a visitor the sign-in prompt comes first, whatever the course flags say: the row
        // above is enrolled and this one has no flags, yet both expect the same text and button.
        QTest::newRow("visitor, no flags")
            << false << R"({"id":"5"})" << RateForm::signIn << "يجب تسجيل الدخول أولاً"
            << "تسجيل الدخول";
        QTest::newRow("not in the cart") << true << R"({"id":"5","is_enrolled":false,"is_added_cart":false})"
                                         << RateForm::enrol << "يجب الاشتراك في الدورة أولاً"
                                         << "أضف إلى السلة";
        QTest::newRow("in the cart") << true << R"({"id":"2","is_enrolled":false,"is_added_cart":true})"
                                     << RateForm::enrol << "يجب الاشتراك في الدورة أولاً"
                                     << "الذهاب إلى السلة";
        // A null is_enrolled counts as not enrolled. With the cart flag missing too, the form
        // cannot tell which cart button fits, so the prompt has none.
        QTest::newRow("cart flag absent")
            << true << R"({"id":"5","is_enrolled":null})" << RateForm::enrol << "يجب الاشتراك في الدورة أولاً"
            << "";
        QTest::newRow("enrolled") << true << R"({"id":"1","is_enrolled":true,"is_added_cart":false})"
                                  << RateForm::form << ""
                                  << "";
    }

    void theRatingTabFollowsTheSignInAndTheCourse()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, course);
        QFETCH(RateForm, form);
        QFETCH(QString, title);
        QFETCH(QString, button);
        // Signing in has to happen before the window opens, because the form chooses what to show
        // when it is built.
        if (signedIn)
            signInStudent();
        m_course = std::make_shared<Course>(Course::fromJson(ordered_json::parse(course.toStdString())));
        open(Mount::rate, m_course->id.value());
        QCOMPARE(m_rate->form(), form);
        if (form == RateForm::form) {
            QVERIFY(m_rate->commentField() && m_rate->commentField()->isVisible());
            QVERIFY(m_rate->stars()->isVisible());
            QCOMPARE(m_rate->sendButton()->text(), QStringLiteral("تقيم"));
            QVERIFY(!m_rate->ratingError()->isVisible());
            QVERIFY(!m_rate->promptButton());
            QCOMPARE(m_rate->findChild<CustomText*>(QStringLiteral("rateFormHeading"))->text(),
                     QStringLiteral("اكتب رايك"));
            // The form has no prompt, so the checks of the prompt's title and button below do not
            // apply to it.
            return;
        }
        QVERIFY(!m_rate->commentField());
        QCOMPARE(m_rate->findChild<CustomText*>(QStringLiteral("rateFormPromptTitle"))->text(), title);
        if (button.isEmpty()) {
            QVERIFY(!m_rate->promptButton());
            return;
        }
        QVERIFY(m_rate->promptButton() && m_rate->promptButton()->isVisible());
        QCOMPARE(m_rate->promptButton()->text(), button);
        click(m_rate->promptButton());
        if (form == RateForm::signIn) {
            QTRY_COMPARE(nav()->topRoute(), Routes::loginSeparate);
        } else if (m_course->isAddedCart == true) {
            QTRY_COMPARE(nav()->topRoute(), Routes::layout);
            // A depth of 1 means that the course page was removed and not merely covered by the
            // layout.
            QCOMPARE(nav()->depth(), 1);
            // The cast result is used unchecked, so the route comparison above has to pass first.
            QTRY_COMPARE(qobject_cast<HomeLayout*>(top())->tabController()->index(), 1);
        } else {
            // The course goes into the cart and the prompt then leads there.
            QTRY_COMPARE(requestsTo(m_server, "POST", "cart").size(), std::size_t(1));
            // The button is looked up again on every poll and may be null while the prompt is
            // being rebuilt, hence the guard.
            QTRY_COMPARE(m_rate->promptButton() ? m_rate->promptButton()->text() : QString(),
                         QStringLiteral("الذهاب إلى السلة"));
            // WriteRate shares this course object, so the change made by the form is visible here.
            QCOMPARE(m_course->isAddedCart, std::optional<bool>(true));
        }
    }

    void refreshFollowsASignIn()
    {
        // Signed in before the window, and out again: the sign-in then comes back as the page sees it.
        signInStudent();
        const QString token = Utiles::userToken;
        // The token is cleared before open(), so the form is built for a visitor even though a
        // sign-in has taken place.
        Utiles::userToken.clear();
        m_course = std::make_shared<Course>(
            Course::fromJson(ordered_json::parse(R"({"id":"1","is_enrolled":true})")));
        open(Mount::rate, QStringLiteral("1"));
        QCOMPARE(m_rate->form(), RateForm::signIn);
        Utiles::userToken = token;
        // Restoring the token does not change the form by itself in this test; refresh() looks at
        // the sign-in again and replaces the prompt.
        m_rate->refresh();
        QCOMPARE(m_rate->form(), RateForm::form);
        // A form already shown keeps what was typed.
        typeComment(QStringLiteral("نص"));
        m_rate->refresh();
        QCOMPARE(m_rate->commentField()->text(), QStringLiteral("نص"));
    }

    void theFormIsCheckedOnlyOnPressing_data()
    {
        QTest::addColumn<QString>("text");
        // 0 means that no star is clicked, and an empty message column means that no error is
        // expected there.
        QTest::addColumn<int>("stars");
        QTest::addColumn<QString>("fieldMessage");
        QTest::addColumn<QString>("ratingMessage");
        QTest::newRow("text only") << "شرح رائع" << 0 << ""
                                   << "يجب ان تقيم الدورة";
        QTest::newRow("stars only") << "" << 3 << "هذا الحقل مطلوب"
                                    << "";
        QTest::newRow("neither") << "" << 0 << "هذا الحقل مطلوب"
                                 << "يجب ان تقيم الدورة";
    }

    void theFormIsCheckedOnlyOnPressing()
    {
        QFETCH(QString, text);
        QFETCH(int, stars);
        QFETCH(QString, fieldMessage);
        QFETCH(QString, ratingMessage);
        signInStudent();
        m_course = std::make_shared<Course>(
            Course::fromJson(ordered_json::parse(R"({"id":"1","is_enrolled":true})")));
        open(Mount::rate, QStringLiteral("1"));
        if (!text.isEmpty())
            typeComment(text);
        // Stars are numbered from 1, so star(3) gives a value of 3, and 0 has no star to click.
        if (stars > 0)
            click(m_rate->stars()->star(stars));
        QCOMPARE(m_rate->stars()->value(), stars);
        // Nothing is said before the button is pressed.
        QCOMPARE(fieldError(), QString());
        QCOMPARE(ratingError(), QString());
        pressSend();
        // Both messages are compared straight after the click without polling, so the check has to
        // finish within the press. The two fields are checked independently, which is why the
        // "neither" row expects both errors at once.
        QCOMPARE(fieldError(), fieldMessage);
        QCOMPARE(ratingError(), ratingMessage);
        QVERIFY(requestsTo(m_server, "POST", "comment").empty());
        // The form keeps what was entered.
        QCOMPARE(m_rate->commentField()->text(), text);
        QCOMPARE(m_rate->stars()->value(), stars);
    }

    void aRatingEmptiesTheFormAndTopsTheList()
    {
        // The server refuses a second rating of a course by the same student, so this test needs
        // an account that has not rated yet.
        newStudentIn("DARVEL-ACCESS-3", QStringLiteral("3"));
        // Both parts are mounted because a rating sent from the form has to restart the list in
        // the other tab.
        open(Mount::both, QStringLiteral("3"));
        waitForList(PagedListView::Shown::list);
        const QString text = QStringLiteral("دورة نافعة جداً");
        typeComment(text);
        click(m_rate->stars()->star(4));
        m_server.clearRequests();
        pressSend();
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("تم إضافة تقييمك بنجاح")));
        const Json sent = requestsTo(m_server, "POST", "comment");
        QCOMPARE(sent.size(), std::size_t(1));
        // The star count goes out with one decimal, so 4 becomes 4.0. The comparison stops where
        // the comment's text begins.
        QVERIFY(QString::fromStdString(sent[0]["body"].get<std::string>())
                    .startsWith(QStringLiteral("rate=4.0&comment=")));
        QTRY_COMPARE(m_rate->commentField()->text(), QString());
        QCOMPARE(m_rate->stars()->value(), 0);
        QVERIFY(!m_rate->ratingError()->isVisible());
        // The list started again from page 1, with the new comment at the top.
        QCOMPARE(queriesTo(m_server, "GET", "course/3/comments").value(0), QStringLiteral("page=1"));
        waitForList(PagedListView::Shown::list);
        // The server's answer puts the new comment first, so row 0 has to carry the text and the
        // four stars just sent.
        QCOMPARE(row(0).data(CommentItemDelegate::commentRole).toString(), text);
        QCOMPARE(row(0).data(CommentItemDelegate::starsRole).toInt(), 4);

        // The emptied form asks again before anything is sent: what was typed before is gone.
        click(m_rate->stars()->star(2));
        // Clears the record of the accepted rating, so that the check for no requests below covers
        // just the next press.
        m_server.clearRequests();
        pressSend();
        QCOMPARE(fieldError(), QStringLiteral("هذا الحقل مطلوب"));
        QVERIFY(requestsTo(m_server, "POST", "comment").empty());

        // A second rating of the course is refused, and the form keeps it.
        typeComment(QStringLiteral("مرة أخرى"));
        pressSend();
        QTRY_VERIFY(snackMessages().contains(QStringLiteral("لقد قمت بتقييم هذه الدورة من قبل")));
        // The press with an empty comment sent nothing since the record was cleared, so the
        // refused rating is the single request in it.
        QTRY_VERIFY(requestsTo(m_server, "POST", "comment").size() == 1);
        QCOMPARE(m_rate->commentField()->text(), QStringLiteral("مرة أخرى"));
        // The two stars chosen before the blocked press are still there, so neither a failed check
        // nor a refusal resets the form.
        QCOMPARE(m_rate->stars()->value(), 2);
    }

    void theStarsTakeTheKeyboard()
    {
        signInStudent();
        m_course = std::make_shared<Course>(
            Course::fromJson(ordered_json::parse(R"({"id":"1","is_enrolled":true})")));
        open(Mount::rate, QStringLiteral("1"));
        RatingStars* stars = m_rate->stars();
        QCOMPARE(stars->layoutDirection(), Qt::RightToLeft);
        stars->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(stars->hasFocus());
        // Enter or Space choose one star when none is chosen, and nothing else.
        QTest::keyClick(stars, Qt::Key_Space);
        // Starting from no stars, Space gives 1. Return with 3 chosen, further down, has to leave
        // 3 as it is.
        QCOMPARE(stars->value(), 1);
        QTest::keyClick(stars, Qt::Key_3);
        QCOMPARE(stars->value(), 3);
        QTest::keyClick(stars, Qt::Key_Return);
        QCOMPARE(stars->value(), 3);
        // Right to left: Left adds a star, Right takes one away, never below one.
        QTest::keyClick(stars, Qt::Key_Left);
        QCOMPARE(stars->value(), 4);
        QTest::keyClick(stars, Qt::Key_Right);
        QTest::keyClick(stars, Qt::Key_Right);
        QTest::keyClick(stars, Qt::Key_Right);
        QTest::keyClick(stars, Qt::Key_Right);
        // Four presses from 4 go to 3, 2 and 1, and the fourth is held at 1. The keyboard cannot
        // take the rating back to none here.
        QCOMPARE(stars->value(), 1);
        QTest::keyClick(stars, Qt::Key_End);
        QCOMPARE(stars->value(), 5);
        QTest::keyClick(stars, Qt::Key_Left);
        // Left at 5 has nothing to add, so the value stays at the upper end.
        QCOMPARE(stars->value(), 5);
        // An Arabic-Indic digit chooses as its ASCII twin.
        QKeyEvent arabicTwo(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("٢"));
        // The event carries key code 0 and just the character as text, so the widget has to read
        // the text and not the key code. sendEvent() delivers it before returning, so the value
        // can be compared at once.
        QApplication::sendEvent(stars, &arabicTwo);
        QCOMPARE(stars->value(), 2);

        // Screen readers: a slider read with its value, and a button per star.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(stars);
        QCOMPARE(row->role(), QAccessible::Slider);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("التقييم"));
        QCOMPARE(row->text(QAccessible::Description), QStringLiteral("2 من 5"));
        QVERIFY(row->valueInterface());
        // The value matches the description and follows the last key, the Arabic-Indic two, so
        // screen readers get the current rating and not the first one.
        QCOMPARE(row->valueInterface()->currentValue().toInt(), 2);
        QAccessibleInterface* fifth = QAccessible::queryAccessibleInterface(stars->star(5));
        QCOMPARE(fifth->role(), QAccessible::Button);
        QCOMPARE(fifth->text(QAccessible::Name), QStringLiteral("نجمة 5"));
        press(fifth);
        // Polled because the press action may take effect after doAction() has returned.
        QTRY_COMPARE(stars->value(), 5);
    }

    void everyControlIsNamedAndPressable_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("course");
        // Lists controls that must be present, not the complete set, so further controls on the
        // page do not fail the test.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sign-in prompt") << false << R"({"id":"1"})" << QStringList { "button: تسجيل الدخول" };
        QTest::newRow("enrolment prompt") << true << R"({"id":"5","is_enrolled":false,"is_added_cart":false})"
                                          << QStringList { "button: أضف إلى السلة" };
        QTest::newRow("form") << true << R"({"id":"1","is_enrolled":true})"
                              << QStringList { "text field: اكتب رايك", "slider: التقييم", "button: نجمة 1",
                                               "button: نجمة 5", "button: تقيم" };
    }

    void everyControlIsNamedAndPressable()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, course);
        QFETCH(QStringList, expected);
        if (signedIn)
            signInStudent();
        m_course = std::make_shared<Course>(Course::fromJson(ordered_json::parse(course.toStdString())));
        // The list shows course 1 whatever course the form was given, so there are comments to
        // check even in the row whose form uses course 5.
        open(Mount::both, QStringLiteral("1"));
        waitForList(PagedListView::Shown::list);
        QStringList controls;
        QStringList problems;
        controlsUnder(QAccessible::queryAccessibleInterface(top()), controls, problems);
        // The joined problem list becomes the failure message, so one run names the unnamed or
        // unpressable controls together.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        for (const QString& c : expected)
            QVERIFY2(controls.contains(c),
                     qPrintable(c + QStringLiteral(" not among ") + controls.join(u'|')));
        // The name of a list item is the writer's name alone. The rating and the comment belong to
        // its description.
        QVERIFY(
            controls.contains(QStringLiteral("list item: ") + m_tab->controller()->itemAt(0).name.value()));
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        const QString w = QString::number(width);

        open(Mount::comments, QStringLiteral("1"), width);
        waitForList(PagedListView::Shown::list);
        // A fixed wait before the picture is taken, since the waits above cover the list's data
        // but not what is still to be painted.
        QTest::qWait(300);
        saveShot(m_tab, QStringLiteral("comments-list-") + w);
        // Each state is taken with a new client so that nothing carries over. cleanup() closes the
        // client once more after the last one, so closeClient() has to accept being called twice.
        closeClient();

        QVERIFY(newClientWithDevice());
        open(Mount::comments, QStringLiteral("8"), width);
        waitForList(PagedListView::Shown::noItems);
        saveShot(m_tab, QStringLiteral("comments-empty-") + w);
        closeClient();

        QVERIFY(newClientWithDevice());
        // Set after the new client exists and before open(), so that the first load of the
        // comments is the request that fails.
        m_server.setFault(
            { { "method", "GET" }, { "path", "course/1/comments" }, { "times", 1 }, { "status", 500 } });
        open(Mount::comments, QStringLiteral("1"), width);
        waitForList(PagedListView::Shown::firstPageError);
        saveShot(m_tab, QStringLiteral("comments-error-") + w);
        closeClient();

        // The first string picks the sign-in and becomes part of the file name, and the second is
        // the course that brings up that form.
        const QList<std::pair<QString, QString>> forms
            = { { "signin", R"({"id":"1"})" },
                { "enrol", R"({"id":"5","is_enrolled":false,"is_added_cart":false})" },
                { "form", R"({"id":"1","is_enrolled":true})" } };
        for (const auto& [name, course] : forms) {
            QVERIFY(newClientWithDevice());
            if (name != QLatin1String("signin"))
                signInStudent();
            m_course = std::make_shared<Course>(Course::fromJson(ordered_json::parse(course.toStdString())));
            // The id is read with value(), which throws when it is absent, so each course in the
            // list above needs one.
            open(Mount::rate, m_course->id.value(), width);
            if (name == QLatin1String("form")) {
                // The form after a press with nothing entered: both messages show.
                pressSend();
                QTest::qWait(100);
            }
            // Gives names such as rate-form-1000, so the shots for the two widths do not overwrite
            // each other.
            saveShot(m_rate, QStringLiteral("rate-") + name + u'-' + w);
            closeClient();
        }
    }
};

QTEST_MAIN(TestCourseComments)
#include "tst_course_comments.moc"
