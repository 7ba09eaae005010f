/*
 * Runs the home page and its banner carousel against a demo server and checks what a user would
 * see: placeholders, filled rows, error and empty texts, and the routes that taps open. A typical
 * page test shapes the server's reply, builds the page, lets the event loop run until the cubit
 * reaches the expected state, then compares the widgets with the cubit's data or the recorded
 * navigation. Replies have to be shaped before the page is built, because building it starts the
 * load. Carousel time comes from a manual clock, so seconds pass by a call and not by waiting.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "core/utils/holders.h"
#include "presentation/app/my_app.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/screens/home/cubit/home_page_cubit.h"
#include "presentation/screens/home/home_page.h"
#include "presentation/screens/home/widgets/banners_slider.h"
#include "presentation/screens/home/widgets/home_section_header.h"
#include "presentation/screens/home/widgets/instructor_card.h"
#include "presentation/screens/home/widgets/instructors_list.h"
#include "presentation/screens/home/widgets/new_categories_list.h"
#include "presentation/screens/home/widgets/new_category_item.h"
#include "presentation/screens/home/widgets/new_courses_list.h"
#include "presentation/screens/home/widgets/special_courses_list.h"
#include "presentation/shared/new_course_item_horizontal.h"
#include "presentation/shimmers/course_horizontal_shimmer.h"
#include "presentation/shimmers/instructor_shimmer.h"
#include "support/screen_fixture.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A Qt message handler is a plain function pointer and cannot carry state, so the captured lines
// live at namespace scope.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

// Lets a test tell a real reload from a mere change of state. An entry that lacks a field falls
// back to an empty string and does not match, where a direct lookup could fail.
int homeRequests(DemoServer& server)
{
    int n = 0;
    for (const auto& r : server.requests())
        if (r.value("method", "") == "GET" && r.value("path", "") == "home")
            ++n;
    return n;
}

// Without actionUrl the model's field is left at its default; bannerTapIsLogged relies on a tap on
// such a banner logging nothing.
BannerModel banner(const QString& title, const QString& actionUrl = {})
{
    BannerModel b;
    b.mediaUrl = QStringLiteral("uploads/banners/1.png");
    b.isActive = true;
    b.title = title;
    if (!actionUrl.isEmpty())
        b.actionUrl = actionUrl;
    return b;
}
} // namespace

// moc requires QObject to be the first base; ScreenFixture brings the server and the navigation
// record that the slots use. QTest calls init before and cleanup after each test, and repeats a
// test for each row of its _data partner.
class TestHomePage : public QObject, ScreenFixture
{
    Q_OBJECT

private:
    // Renewed in init, so neither the time nor a pending move carries over from one test to the
    // next.
    std::shared_ptr<ManualClock> m_clock;

    // The home page in a window of its own, shown.
    struct Shown
    {
        // The page is a child of this window, so destroying Shown deletes the page as well. The
        // page pointer must not be deleted by hand or used after that.
        QWidget window;
        HomePage* page = nullptr;
    };
    // The drag scroller replays a held-back press to the widget under the pointer on the screen,
    // so pages that are tapped use a window that fits the offscreen screen (800 x 600).
    static constexpr QSize tapWindow { 780, 580 };
    // Returns a pointer because a QWidget can be neither copied nor moved. The reply to the load
    // needs the event loop, so a caller still finds the loading state right after this call.
    std::unique_ptr<Shown> showPage(QSize size = QSize(1000, 1400))
    {
        auto shown = std::make_unique<Shown>();
        auto* layout = new QVBoxLayout(&shown->window);
        layout->setContentsMargins(0, 0, 0, 0);
        shown->page = new HomePage(&shown->window);
        layout->addWidget(shown->page);
        shown->window.resize(size);
        shown->window.show();
        return shown;
    }

    static HomePageCubit& cubit() { return AppHolders::get<HomePageCubit>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }

    void init()
    {
        newClient();
        m_clock = std::make_shared<ManualClock>();
        // Must happen before a test builds a slider, so that its moves are scheduled on the manual
        // clock.
        Clock::install(m_clock);
    }

    void cleanup()
    {
        // The installed clock is global, so it is taken out here and not left behind for later
        // code.
        Clock::install(nullptr);
        closeClient();
    }

    void firstLoadShowsPlaceholders()
    {
        auto shown = showPage();
        HomePage* page = shown->page;
        // The load has started and nothing has come back yet.
        QVERIFY(cubit().state().is<LoadingHome>());
        for (HomeRow* row :
             QList<HomeRow*> { page->latestCourses(), page->featuredCourses(), page->instructors() }) {
            QCOMPARE(row->loadingAndError()->shown(), LoadingAndError::Shown::loading);
            QCOMPARE(row->findChildren<QWidget*>(QStringLiteral("rowPlaceholderBox")).size(), 3);
        }
        // The loop above counts the outer boxes; these two lines check that each kind of row fills
        // them with its own shimmer.
        QCOMPARE(page->latestCourses()->findChildren<CourseHorizontalShimmer*>().size(), 3);
        QCOMPARE(page->instructors()->findChildren<InstructorShimmer*>().size(), 3);
        QVERIFY(page->categoriesList()->placeholderText()->isVisible());
        QCOMPARE(page->categoriesList()->placeholderText()->text(), QStringLiteral("Loading categories..."));
        QVERIFY(!page->bannersSlider()->isVisible());
        // A hidden slider must not leave a gap either, so its height is checked as well as its
        // visibility.
        QCOMPARE(page->bannersSlider()->height(), 0);

        QTRY_VERIFY(cubit().state().is<LoadedHome>());
        QVERIFY(page->bannersSlider()->isVisible());
        // Expected sizes come from the cubit and not from fixed numbers, so the demo data can
        // change without breaking the test.
        QCOMPARE(page->bannersSlider()->pageCount(), int(cubit().banners.size()));
        QVERIFY(page->bannersSlider()->dots()->isVisible());
        QCOMPARE(page->latestCourses()->items().size(), int(cubit().homeModel->courses->size()));
        // Guards the size check before it, which would also pass with zero on both sides.
        QVERIFY(!page->latestCourses()->items().isEmpty());
        QCOMPARE(page->featuredCourses()->items().size(), int(cubit().homeModel->featuredCourses->size()));
        QCOMPARE(page->instructors()->items().size(), int(cubit().homeModel->instructors->size()));
        QCOMPARE(page->categoriesList()->items().size(), int(cubit().categories.size()));
        QVERIFY(!page->categoriesList()->placeholderText()->isVisible());
        auto* firstCard = qobject_cast<NewCourseItemHorizontal*>(page->latestCourses()->items().first());
        QVERIFY(firstCard);
        QCOMPARE(firstCard->titleText(), cubit().homeModel->courses->front().title.value_or(QString()));
    }

    void failedLoadShowsTheErrorText()
    {
        m_server.setFault({ { "method", "GET" }, { "path", "home" }, { "status", 500 } });
        auto shown = showPage();
        QTRY_VERIFY(cubit().state().is<ErrorState>());
        // One failed request feeds these three rows, so the same error state is expected in each
        // of them.
        for (HomeRow* row : QList<HomeRow*> { shown->page->latestCourses(), shown->page->featuredCourses(),
                                              shown->page->instructors() }) {
            QCOMPARE(row->loadingAndError()->shown(), LoadingAndError::Shown::error);
            // A row can hold other labels, hidden ones included, so one visible label with exactly
            // this text is enough.
            bool found = false;
            for (QLabel* label : row->findChildren<QLabel*>())
                found |= label->isVisible() && label->text() == QStringLiteral("يوجد مشكله فى البيانات");
            QVERIFY(found);
        }
        // Categories keep their placeholder text after a failure and the slider stays hidden; the
        // error text is looked for in the three rows alone.
        QVERIFY(shown->page->categoriesList()->placeholderText()->isVisible());
        QVERIFY(!shown->page->bannersSlider()->isVisible());
    }

    void emptyRows()
    {
        // The patch swaps three arrays inside an otherwise normal reply, so the load still
        // succeeds. json::array() states an empty array outright, which a bare pair of braces
        // would not.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "home" },
              { "patch",
                { { { "pointer", "/courses" }, { "value", nlohmann::json::array() } },
                  { { "pointer", "/featured_courses" }, { "value", nlohmann::json::array() } },
                  { { "pointer", "/instructors" }, { "value", nlohmann::json::array() } } } } });
        auto shown = showPage();
        QTRY_VERIFY(cubit().state().is<LoadedHome>());
        HomePage* page = shown->page;
        QVERIFY(page->latestCourses()->items().isEmpty());
        // This row shows no text when it is empty, unlike the two rows checked next.
        QVERIFY(!page->latestCourses()->findChild<QLabel*>(QStringLiteral("emptyText")));
        auto* featuredEmpty = page->featuredCourses()->findChild<QLabel*>(QStringLiteral("emptyText"));
        QVERIFY(featuredEmpty && featuredEmpty->isVisible());
        QCOMPARE(featuredEmpty->text(), QStringLiteral("لا توجد دورات مميزة متاحة"));
        auto* instructorsEmpty = page->instructors()->findChild<QLabel*>(QStringLiteral("emptyText"));
        QVERIFY(instructorsEmpty && instructorsEmpty->isVisible());
        QCOMPARE(instructorsEmpty->text(), QStringLiteral("لا يوجد مدربين متاحين حالياً"));
        auto* icon = page->instructors()->findChild<QLabel*>(QStringLiteral("emptyIcon"));
        QVERIFY(icon && icon->isVisible() && !icon->pixmap().isNull());
    }

    // The first move comes after 3000 ms and later ones after 4000 ms each, so they fall at 3000,
    // 7000 and 11000 ms: 0 to 1, 1 to 2, then back to 0. Stopping 1 ms short of the first two
    // moves pins their exact moment.
    void carouselAdvancesOnTheClock()
    {
        BannersSlider slider({ banner("أ"), banner("ب"), banner("ج") });
        slider.resize(800, 200);
        slider.show();
        QCOMPARE(slider.currentIndex(), 0);
        m_clock->advance(2999);
        QCOMPARE(slider.currentIndex(), 0);
        m_clock->advance(1);
        QCOMPARE(slider.currentIndex(), 1);
        m_clock->advance(3999);
        QCOMPARE(slider.currentIndex(), 1);
        m_clock->advance(1);
        QCOMPARE(slider.currentIndex(), 2);
        m_clock->advance(4000);
        QCOMPARE(slider.currentIndex(), 0);
        QCOMPARE(slider.pageCount(), 3);
        QVERIFY(slider.dots()->isVisible());
    }

    void carouselOnTheLoadedPage()
    {
        // A page created after a successful load starts its carousel with the banners.
        await(cubit().initHome());
        QVERIFY(cubit().state().is<LoadedHome>());
        auto shown = showPage();
        BannersSlider* slider = shown->page->bannersSlider();
        const int pages = int(cubit().banners.size());
        // With a single page the index would be 0 throughout, and wrapping could not be told from
        // standing still.
        QVERIFY(pages >= 2);
        QCOMPARE(slider->pageCount(), pages);
        // First advance after 3 s, then one page every 4 s, wrapping to the first page.
        QList<int> seen { slider->currentIndex() };
        QList<int> expected { 0 };
        m_clock->advance(3000);
        seen << slider->currentIndex();
        // With three pages this makes two more advances, so seen becomes 0, 1, 2, 0, the same
        // length as expected.
        for (int i = 1; i < pages; ++i) {
            m_clock->advance(4000);
            seen << slider->currentIndex();
        }
        for (int i = 1; i < pages; ++i)
            expected << i;
        expected << 0;
        QCOMPARE(seen, expected);
    }

    void carouselCreatedEmptyStaysStill()
    {
        BannersSlider slider({});
        QVERIFY(slider.isHidden());
        QCOMPARE(slider.height(), 0);
        // Filling a slider that began empty makes it visible without a call to show(), but does
        // not start the automatic moves.
        slider.setBanners({ banner("أ"), banner("ب") });
        QVERIFY(slider.isVisible());
        // On the usual schedule moves would fall due at 3, 7 and 11 seconds, and these two calls
        // cover that whole span.
        m_clock->advance(3000);
        m_clock->advance(8000);
        QCOMPARE(slider.currentIndex(), 0);
        QVERIFY(!slider.autoAdvancing());
    }

    void carouselStopsWhenGoneOrEmptied()
    {
        auto slider = std::make_unique<BannersSlider>(std::vector<BannerModel> { banner("أ"), banner("ب") });
        // The slider is not shown in this test, yet it moves: the schedule starts with
        // construction and does not depend on visibility.
        m_clock->advance(3000);
        QCOMPARE(slider->currentIndex(), 1);
        // The move just made has queued the next one, so a living slider accounts for one pending
        // entry.
        QCOMPARE(m_clock->pending(), 1);
        slider.reset();
        // The pending advance belongs to the carousel and goes with it.
        QCOMPARE(m_clock->pending(), 0);
        // Passes the moment of the dropped move, which would reach a destroyed slider if it were
        // still queued.
        m_clock->advance(4000);

        BannersSlider emptied({ banner("أ"), banner("ب") });
        // Removing the banners has to end the schedule that construction began, so nothing may be
        // pending once the first due time has passed.
        emptied.setBanners({});
        m_clock->advance(3000);
        QVERIFY(!emptied.autoAdvancing());
        QCOMPARE(m_clock->pending(), 0);
    }

    void oneBannerHasNoDots()
    {
        BannersSlider slider({ banner("وحيد") });
        slider.resize(800, 200);
        slider.show();
        QCOMPARE(slider.pageCount(), 1);
        QVERIFY(!slider.dots()->isVisible());
        auto* title = slider.findChild<QLabel*>(QStringLiteral("bannerTitle"));
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("وحيد"));
        // The time at which a longer carousel makes its first move; a single page has nowhere to
        // go.
        m_clock->advance(3000);
        QCOMPARE(slider.currentIndex(), 0);
    }

    void videoBannerShowsThePlaceholder()
    {
        BannerModel video = banner("درس تجريبي");
        // The type picks the view: a video banner gets a text label and a title, and no
        // bannerImage widget is created for it.
        video.type = QStringLiteral("video");
        BannersSlider slider({ video });
        slider.resize(800, 200);
        slider.show();
        auto* label = slider.findChild<QLabel*>(QStringLiteral("bannerVideoLabel"));
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Video Banner"));
        QCOMPARE(slider.findChild<QLabel*>(QStringLiteral("bannerVideoTitle"))->text(),
                 QStringLiteral("درس تجريبي"));
        QVERIFY(!slider.findChild<QWidget*>(QStringLiteral("bannerImage")));
    }

    void bannerTapIsLogged()
    {
        // The run's logging rules switch debug output off; this test turns the home log on.
        static QLoggingCategory::CategoryFilter previousFilter = nullptr;
        // Qt runs a new filter over the known categories during installFilter itself, when
        // previousFilter is still null, hence the null check. The variable is static because a
        // filter is a plain function pointer, so the lambda cannot capture.
        previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            if (previousFilter)
                previousFilter(category);
            if (qstrcmp(category->categoryName(), "academy.home") == 0)
                category->setEnabled(QtDebugMsg, true);
        });
        g_log.clear();
        auto previous = qInstallMessageHandler(captureLog);
        {
            BannersSlider slider({ banner("أ", QStringLiteral("https://example.com/offer")), banner("ب") });
            slider.resize(800, 200);
            slider.show();
            QVERIFY(QTest::qWaitForWindowExposed(&slider));
            QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(400, 100));
            // The second banner has no action URL, so two taps must leave one logged line.
            slider.jumpToPage(1);
            QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(400, 100));
        }
        // Both hooks are process-wide and go back before the comparison, since a failing QCOMPARE
        // leaves the function at once.
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(previousFilter);
        QCOMPARE(g_log.filter(QStringLiteral("Banner tapped")),
                 QStringList { QStringLiteral("Banner tapped: https://example.com/offer") });
    }

    // An empty mode marks a route that opens without CoursesScreenArgs. The two course rows name
    // the mode that the list must be opened with.
    void sectionLinksOpenTheirLists_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("mode");
        QTest::newRow("categories") << "categoriesHeader" << Routes::categoriesScreen << "";
        QTest::newRow("latest") << "latestHeader" << Routes::coursesScreen << "latest";
        QTest::newRow("featured") << "featuredHeader" << Routes::coursesScreen << "featured";
        QTest::newRow("instructors") << "instructorsHeader" << Routes::mentors << "";
    }

    void sectionLinksOpenTheirLists()
    {
        QFETCH(QString, header);
        QFETCH(QString, route);
        QFETCH(QString, mode);
        auto shown = showPage();
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        auto* h = shown->page->findChild<HomeSectionHeader*>(header);
        QVERIFY(h);
        QTest::mouseClick(h->moreLink(), Qt::LeftButton);
        QTRY_COMPARE(m_env->navigator.lastPushed, route);
        // The pointer form of any_cast gives null on another type where the reference form would
        // throw, so missing arguments can be tested too.
        const auto* args = std::any_cast<CoursesScreenArgs>(&m_env->navigator.lastArguments);
        if (mode.isEmpty()) {
            QVERIFY(!args);
        } else {
            QVERIFY(args);
            QCOMPARE(args->mode, std::optional<QString>(mode));
            QVERIFY(!args->categoryId);
            QVERIFY(!args->title);
        }
    }

    void categoryTileOpensItsCourses()
    {
        // The id is sent as the number 12 and expected further down as the text "12"; the null
        // image must not keep the tile from being built.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "home" },
              { "patch",
                { { { "pointer", "/categories" },
                    { "value", { { { "id", 12 }, { "name", "برمجة" }, { "image_url", nullptr } } } } } } } });
        auto shown = showPage(tapWindow);
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        QTRY_COMPARE(shown->page->categoriesList()->items().size(), 1);
        auto* tile = qobject_cast<NewCategoryItem*>(shown->page->categoriesList()->items().first());
        QCOMPARE(tile->nameText(), QStringLiteral("برمجة"));
        // New cards show on the next pass of the event loop.
        QTRY_VERIFY(tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton);
        // The drag scroller holds a press back briefly to tell a tap from a drag.
        QTRY_COMPARE(m_env->navigator.lastPushed, Routes::coursesScreen);
        const auto* args = std::any_cast<CoursesScreenArgs>(&m_env->navigator.lastArguments);
        QVERIFY(args);
        QCOMPARE(args->categoryId, std::optional<QString>(QStringLiteral("12")));
        QCOMPARE(args->title, std::optional<QString>(QStringLiteral("برمجة")));
        QCOMPARE(args->mode, std::optional<QString>(QStringLiteral("all")));
    }

    void instructorCards()
    {
        // The second instructor has neither id nor name. It must still get a card, with a stand-by
        // name in place of the missing one.
        m_server.setFault(
            { { "method", "GET" },
              { "path", "home" },
              { "patch",
                { { { "pointer", "/instructors" },
                    { "value", { { { "id", "5" }, { "name", "سارة" } }, { { "image", "" } } } } } } } });
        auto shown = showPage(tapWindow);
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        QTRY_COMPARE(shown->page->instructors()->items().size(), 2);
        auto* named = qobject_cast<InstructorCard*>(shown->page->instructors()->items().at(0));
        auto* anonymous = qobject_cast<InstructorCard*>(shown->page->instructors()->items().at(1));
        QCOMPARE(named->nameText(), QStringLiteral("سارة"));
        QCOMPARE(anonymous->nameText(), QStringLiteral("Unknown"));
        QTRY_VERIFY(named->isVisible() && anonymous->isVisible());
        // The window is small, so both cards are scrolled to before they are clicked.
        shown->page->scrollArea()->ensureWidgetVisible(anonymous);
        shown->page->scrollArea()->ensureWidgetVisible(named);

        // A card without an id opens nothing; the named one opens its mentor. The drag scroller
        // holds each press back briefly, so the taps land in order once events are processed.
        QTest::mouseClick(anonymous, Qt::LeftButton);
        QTest::mouseClick(named, Qt::LeftButton);
        QTRY_COMPARE(m_env->navigator.lastPushed, Routes::mentorDetails);
        // A count of 1 shows that the tap on the anonymous card pushed nothing; the last route
        // alone could not tell.
        QCOMPARE(m_env->navigator.calls.size(), 1);
        const auto* args = std::any_cast<MentorDetailsArgs>(&m_env->navigator.lastArguments);
        QVERIFY(args);
        QCOMPARE(args->id, std::optional<QString>(QStringLiteral("5")));
    }

    void refreshLoadsAgain()
    {
        auto shown = showPage();
        QVERIFY(QTest::qWaitForWindowExposed(&shown->window));
        QTRY_VERIFY(cubit().state().is<LoadedHome>());
        // The baseline for the counts of 2 and 3 that follow. It relies on the request log
        // starting afresh for this test.
        QCOMPARE(homeRequests(m_server), 1);

        // A pull at the top of the page, fed to the page's drag scroller with its own timestamps so
        // the gesture does not depend on how fast this machine delivers the events: press, drag down
        // past the threshold, release.
        QScroller* scroller = QScroller::scroller(shown->page->scrollArea()->viewport());
        const QPointF start(shown->page->scrollArea()->viewport()->width() / 2.0, 20);
        qint64 t = 1000;
        scroller->handleInput(QScroller::InputPress, start, t);
        QCOMPARE(scroller->state(), QScroller::Pressed);
        // Thirty moves of 10 pixels, 16 ms apart, run from 1016 to 1480 ms, and the release
        // follows at 1496 ms, so the scroller sees a steady pull and not one jump.
        for (int dy = 10; dy <= 300; dy += 10)
            scroller->handleInput(QScroller::InputMove, start + QPointF(0, dy), t += 16);
        scroller->handleInput(QScroller::InputRelease, start + QPointF(0, 300), t += 16);
        // The refresh does not wait for the release to settle.
        QTRY_COMPARE(homeRequests(m_server), 2);
        QTRY_VERIFY(cubit().state().is<LoadedHome>());

        shown->window.activateWindow();
        QTest::keyClick(&shown->window, Qt::Key_F5);
        // Checked with no wait in between: the key has to start the load at once, before a reply
        // can be handled.
        QVERIFY(cubit().state().is<LoadingHome>());
        QCOMPARE(shown->page->latestCourses()->loadingAndError()->shown(), LoadingAndError::Shown::loading);
        QTRY_VERIFY(cubit().state().is<LoadedHome>());
        QCOMPARE(homeRequests(m_server), 3);
    }
};

// Supplies a main with the QApplication that widgets need. The moc include follows because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
