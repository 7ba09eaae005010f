/*
 * Runs the video page inside the real layout against a local demo server and checks playing,
 * speed, resuming, failures, full screen and YouTube addresses. A test usually opens the page
 * through openVideo(), takes the desktop player from its viewer, waits with reaches() for a
 * display state and then inspects the player, its overlay or its error panel. Server faults are
 * set before the page opens, so that the first request already meets them. Timeouts run on a
 * manual clock that init() installs afresh, while media loading and seeking take real time and are
 * polled. Tests about remembered values close the cache store and open it again on the same
 * directory.
 */
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/utils/clock.h"
#include "data/sources/local/cache_helper.h"
#include "data/sources/local/playback_memory.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/lesson_screen.h"
#include "presentation/screens/lesson/video/controls_overlay.h"
#include "presentation/screens/lesson/video/video_error_widget.h"
#include "presentation/screens/lesson/video/video_page.h"
#include "presentation/screens/lesson/video/video_player_win_widget.h"
#include "presentation/screens/lesson/video/video_viewer_widget.h"
#include "presentation/screens/lesson/video/video_widget.h"
#include "presentation/screens/lesson/widgets/lesson_content_widget.h"
#include "support/process_maps.h"
#include "support/screen_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using Json = nlohmann::json;

// The video page and its desktop player against the demo server's video.
class TestVideoPlayer : public QObject, ScreenFixture
{
    Q_OBJECT

    std::shared_ptr<ManualClock> m_clock;

    // The path is appended directly, so root() has to end with a slash.
    QString videoUrl() const { return m_server.root() + QStringLiteral("uploads/media/sample.mp4"); }

    // The video page opened on `url` over the layout, in a window of `size`.
    VideoPage* openVideo(const QString& url, const QString& key = {}, QSize size = QSize(1000, 800))
    {
        // The layout lies under the video page, so tests can pop the page and still have a route
        // to return to.
        openWindow(Routes::layout, {}, size);
        nav()->pushNamed(Routes::videoPlayer, VideoPlayerArgs { url, key });
        // The cast gives null when the top screen is not a VideoPage; most callers chain straight
        // on from the result, so only a test that checks it fails cleanly.
        return qobject_cast<VideoPage*>(top());
    }

    static bool reaches(VideoPlayerWinWidget* player, VideoPlayerWinWidget::Display display)
    {
        // Runs the event loop until the state matches or 20 seconds of real time pass. A timeout
        // only returns false, so callers wrap the call in QVERIFY, which then reports the line of
        // the test itself.
        return QTest::qWaitFor([&] { return player->display() == display; }, 20000);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(startServer()); }
    void init()
    {
        QVERIFY(newClientWithDevice());
        // A new clock for each test keeps time advanced by one test out of the next. It is
        // installed before any page opens, so timeouts started by a page are counted on it.
        m_clock = std::make_shared<ManualClock>();
        Clock::install(m_clock);
    }
    void cleanup()
    {
        // The client is closed while the manual clock is still installed; only then is the clock
        // taken away.
        closeClient();
        Clock::install(nullptr);
    }

    void aRealFileReachesTheReadyDisplayPaused()
    {
        VideoPage* page = openVideo(videoUrl());
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QStringLiteral("درس فيديو"));
        VideoViewerWidget* viewer = page->viewer();
        QCOMPARE(viewer->kind(), VideoViewerWidget::Kind::desktop);
        VideoPlayerWinWidget* player = viewer->desktopPlayer();
        QVERIFY(player);
        // Checked before the test waits for anything, so the loading state has to be set while the
        // page is being opened.
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::loading);
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        // Waiting, paused, for the user, with the veil and its play mark.
        QCOMPARE(player->controller()->playbackState(), QMediaPlayer::PausedState);
        QVERIFY(player->overlay()->veilShown());
        QCOMPARE(player->overlay()->speedButton()->text(), QStringLiteral("1.0x"));
        // Polled because the duration may arrive after the ready state. The sample has to be
        // longer than ten seconds, which also leaves room for the seek to 7000 ms in the resume
        // test.
        QTRY_VERIFY(player->controller()->duration() > 10000);
        // No clock callback was needed.
        QVERIFY(!player->hasError());
    }

    void tappingThePicturePlaysAndPauses()
    {
        VideoPlayerWinWidget* player = openVideo(videoUrl())->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        ControlsOverlay* overlay = player->overlay();
        // On a 1000 by 600 overlay this would be the point (250, 200), away from both the centre
        // and the bottom edge.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() / 4, overlay->height() / 3));
        QTRY_COMPARE(player->controller()->playbackState(), QMediaPlayer::PlayingState);
        // Read without waiting, so the veil has to be gone by the time the playing state is
        // visible. The first frame comes from decoding and is polled instead.
        QVERIFY(!overlay->veilShown());
        QTRY_VERIFY(player->hasFrame());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(overlay->width() / 4, overlay->height() / 3));
        QTRY_COMPARE(player->controller()->playbackState(), QMediaPlayer::PausedState);
        QVERIFY(overlay->veilShown());
    }

    void theSpeedMenuSetsTheSpeedAndItIsRemembered()
    {
        VideoPlayerWinWidget* player = openVideo(videoUrl())->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        QMenu* menu = player->overlay()->speedButton()->menu();
        QStringList labels;
        for (QAction* a : menu->actions())
            labels << a->text();
        QCOMPARE(labels, QStringList({ "0.25x", "0.5x", "1.0x", "1.5x", "2.0x" }));
        // Index 3 is the fourth entry of the list just compared, 1.5x. The rate, the button text
        // and the stored speed are then read at once, so the action has to update all three before
        // it returns.
        menu->actions().at(3)->trigger();
        QCOMPARE(player->controller()->playbackRate(), 1.5);
        QCOMPARE(player->overlay()->speedButton()->text(), QStringLiteral("1.5x"));
        QCOMPARE(PlaybackMemory::speed(), 1.5);

        // The next video, also after the store is opened again, starts at that speed.
        const QString dir = m_env->dataDir();
        // The first page is still open here and is popped only after the store is open again, so
        // whatever it does on leaving meets an open store.
        CacheHelper::close();
        QVERIFY(CacheHelper::init(dir));
        nav()->pop();
        nav()->pushNamed(Routes::videoPlayer, VideoPlayerArgs { videoUrl(), {} });
        VideoPlayerWinWidget* next = qobject_cast<VideoPage*>(top())->viewer()->desktopPlayer();
        QVERIFY(reaches(next, VideoPlayerWinWidget::Display::ready));
        QCOMPARE(next->controller()->playbackRate(), 1.5);
        QCOMPARE(next->overlay()->speedButton()->text(), QStringLiteral("1.5x"));
    }

    void theKeyboardDrivesThePlayer()
    {
        VideoPlayerWinWidget* player = openVideo(videoUrl())->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        // The Arabic word means "space", so the tooltip has to name the space key.
        QVERIFY(player->toolTip().contains(QStringLiteral("مسافة")));
        QTest::keyClick(player, Qt::Key_Space);
        QTRY_COMPARE(player->controller()->playbackState(), QMediaPlayer::PlayingState);
        QTest::keyClick(player, Qt::Key_Space);
        QTRY_COMPARE(player->controller()->playbackState(), QMediaPlayer::PausedState);
        // Right to left: the left arrow points to the end of the bar and moves forward.
        const qint64 before = player->position();
        QTest::keyClick(player, Qt::Key_Left);
        QTRY_VERIFY(player->position() >= before + 4000);
        QTest::keyClick(player, Qt::Key_Right);
        QTRY_VERIFY(player->position() < before + 1000);
        QTest::keyClick(player, Qt::Key_M);
        QVERIFY(player->audioOutput()->isMuted());
        QTest::keyClick(player, Qt::Key_Greater);
        // The keys step through the speeds of the menu: from 1.0 one step up gives 1.5, then two
        // steps down pass 1.0 and end at 0.5.
        QCOMPARE(player->controller()->playbackRate(), 1.5);
        QTest::keyClick(player, Qt::Key_Less);
        QTest::keyClick(player, Qt::Key_Less);
        QCOMPARE(player->controller()->playbackRate(), 0.5);
        // F covers the screen and Esc comes back.
        QTest::keyClick(player, Qt::Key_F);
        QVERIFY(player->isFullScreenShown());
        // Full screen moves the stage into a window of its own, so stage()->window() tells where
        // the picture is now. Escape is sent to that window, and afterwards the stage must report
        // the player's window again.
        QCOMPARE(player->stage()->window()->objectName(), QStringLiteral("videoFullScreen"));
        QTest::keyClick(player->stage()->window(), Qt::Key_Escape);
        QVERIFY(!player->isFullScreenShown());
        QCOMPARE(player->stage()->window(), player->window());
        // Closing the full-screen window by hand brings the picture back too.
        QTest::keyClick(player, Qt::Key_F);
        // A QPointer turns null when its widget is destroyed, which lets the test wait below for
        // the closed window to be deleted. The stage has to leave that window first, since a Qt
        // parent deletes its children with it.
        QPointer<QWidget> host = player->stage()->window();
        QVERIFY(host && host != player->window());
        host->close();
        QVERIFY(!player->isFullScreenShown());
        QCOMPARE(player->stage()->window(), player->window());
        QTRY_VERIFY(!host);
        // Qt hides a widget when its parent changes, so the stage has to be shown again after it
        // moves back.
        QVERIFY(player->stage()->isVisible());
    }

    // A media address that fails, hangs or is cut shows the error panel with the mapped message.
    void failures_data()
    {
        // Each row pairs a server fault, as JSON, with the exact message expected. The hanging
        // address has a test of its own below, because it needs the clock moved by hand.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << R"({"path":"uploads/media/sample.mp4","status":404})"
                             << "الفيديو غير موجود أو تم حذفه.";
        QTest::newRow("403") << R"({"path":"uploads/media/sample.mp4","status":403})"
                             << "ليس لديك صلاحية لمشاهدة هذا الفيديو.";
        QTest::newRow("cut") << R"({"path":"uploads/media/sample.mp4","drop":true})"
                             << "خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.";
    }

    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Set before the page opens, so that the player's first request already runs into the
        // fault.
        m_server.setFault(Json::parse(fault.toStdString()));
        VideoPlayerWinWidget* player = openVideo(videoUrl())->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::error));
        // The message is compared both in the player and in the panel, so a panel left with an old
        // text would fail.
        QCOMPARE(player->errorMessage(), message);
        QCOMPARE(player->errorWidget()->message(), message);
        QVERIFY(player->errorWidget()->isVisible());
    }

    void aHangingAddressTimesOutOnTheClockAndRetryMakesANewPlayer()
    {
        // With "times" at 1 the fault covers a single request, so the one made after the retry is
        // answered.
        m_server.setFault(Json::parse(R"({"path":"uploads/media/sample.mp4","hang":true,"times":1})"));
        VideoPlayerWinWidget* player = openVideo(videoUrl())->viewer()->desktopPlayer();
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::loading);
        QCOMPARE(player->initialisations(), 1);
        QPointer<QMediaPlayer> first = player->controller();
        // Tests the exact limit: one millisecond before timeoutMs the player still loads, and the
        // last millisecond turns it to the error display. The state is read right after advance(),
        // so the timeout has to be handled inside that call.
        m_clock->advance(VideoPlayerWinWidget::timeoutMs - 1);
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::loading);
        m_clock->advance(1);
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::error);
        QCOMPARE(
            player->errorMessage(),
            QStringLiteral(
                "حدث خطأ في تشغيل الفيديو: Exception: انتهت مهلة تحميل الفيديو. تحقق من اتصال الإنترنت."));
        // Retry releases the player and makes a new one, which now opens the video.
        click(player->errorWidget()->retryButton());
        QCOMPARE(player->initialisations(), 2);
        // Becomes null once the old QMediaPlayer is destroyed. It is polled because deletion may
        // wait for the event loop.
        QTRY_VERIFY(!first);
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
    }

    void anEmptyAddressFailsEveryTime()
    {
        // An empty address is refused before a media player is made: the error shows without
        // waiting, the controller is null and the count of initialisations stays 0, even after the
        // retry.
        VideoPlayerWinWidget* player = openVideo(QString())->viewer()->desktopPlayer();
        const QString message = QStringLiteral("حدث خطأ في تشغيل الفيديو: Exception: URL الفيديو فارغ");
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::error);
        QCOMPARE(player->errorMessage(), message);
        QVERIFY(!player->controller());
        click(player->errorWidget()->retryButton());
        QCOMPARE(player->display(), VideoPlayerWinWidget::Display::error);
        QCOMPARE(player->errorWidget()->message(), message);
        QCOMPARE(player->initialisations(), 0);
    }

    void thePlaceLeftIsKeptAcrossSessions()
    {
        // The place is stored under this key and looked up together with the address, so both
        // openings below use the same pair.
        const QString key = PlaybackMemory::blockKey(QStringLiteral("101"), 1);
        VideoPlayerWinWidget* player = openVideo(videoUrl(), key)->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        // Nothing is stored for the key yet, so no resume row is offered.
        QVERIFY(!player->resumeRow()->isVisible());
        player->seekTo(7000);
        // The limit lies 500 ms below the target of 7000, which allows for a seek that lands a
        // little early. The later checks use the same limit.
        QTRY_VERIFY(player->position() >= 6500);
        nav()->pop(); // leaving the page keeps the place
        QTRY_VERIFY(PlaybackMemory::position(key, videoUrl()) >= 6500);

        const QString dir = m_env->dataDir();
        CacheHelper::close();
        QVERIFY(CacheHelper::init(dir));
        nav()->pushNamed(Routes::videoPlayer, VideoPlayerArgs { videoUrl(), key });
        player = qobject_cast<VideoPage*>(top())->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        QVERIFY(player->resumedFrom() >= 6500);
        QVERIFY(player->resumeRow()->isVisible());
        // While paused, the player must already report the resume place as its position. The
        // controller's own position is checked separately once playing has started.
        QCOMPARE(player->position(), player->resumedFrom());
        // Playing starts there.
        QTest::keyClick(player, Qt::Key_Space);
        QTRY_VERIFY(player->controller()->position() >= 6500);
        // Starting over forgets the place.
        click(player->resumeRow()->findChild<DefaultButton*>(QStringLiteral("videoStartOverButton")));
        QVERIFY(!player->resumeRow()->isVisible());
        // The video is still playing after the space key, so the position moves on from zero while
        // it is polled; 3000 leaves room for that and is still far below the old place.
        QTRY_VERIFY(player->position() < 3000);
        // A forgotten place reads as 0.
        QCOMPARE(PlaybackMemory::position(key, videoUrl()), qint64(0));
    }

    void theLessonBlockOpensTheVideoPage()
    {
        openWindow(Routes::layout);
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        auto* lesson = qobject_cast<LessonScreen*>(top());
        // The lesson's content appears some time after the screen opens, so the block is polled
        // before it is used.
        QTRY_VERIFY(lesson->findChild<VideoWidget*>());
        VideoWidget* block = lesson->findChild<VideoWidget*>();
        QVERIFY(block->address().endsWith(QLatin1String("uploads/media/sample.mp4")));
        // A press through the screen reader's action, as a click does.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(block);
        QVERIFY(a && a->actionInterface());
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("تشغيل درس الفيديو"));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(nav()->topRoute(), Routes::videoPlayer);
        auto* page = qobject_cast<VideoPage*>(top());
        // The page has to open the very address the block holds, not just one with the same
        // ending.
        QCOMPARE(page->viewer()->desktopPlayer()->url(), block->address());
    }

    void aStillIsTakenFromAVideoWithoutThumbnail()
    {
        openWindow(Routes::layout);
        VideoStill still(videoUrl());
        // Waits for the end of loading rather than for success, so a failed still is reported at
        // once by the next line instead of using up the whole 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(still.state() != VideoStill::State::loading, 20000);
        QCOMPARE(still.state(), VideoStill::State::taken);
        QVERIFY(!still.image().isNull());
        // An address that never answers falls back to the logo on the clock.
        m_server.setFault(Json::parse(R"({"path":"uploads/media/none.mp4","hang":true,"times":1})"));
        VideoStill hanging(m_server.root() + QStringLiteral("uploads/media/none.mp4"));
        // The state is read directly after the clock moves, with no event loop in between.
        m_clock->advance(VideoStill::timeoutMs);
        QCOMPARE(hanging.state(), VideoStill::State::failed);
    }

    void youtubeOpensTheEmbedPageOnlyWhenAsked()
    {
        // Nothing so far has loaded the web engine.
        QVERIFY(!embedded_web::isLoaded());
        QVERIFY(!webEngineMapped());
        // The spaces around the address are deliberate input: they must be trimmed before the id
        // is read. The value of v then becomes the last path part of the embed address.
        VideoPage* page = openVideo(QStringLiteral(" https://www.youtube.com/watch?v=dQw4w9WgXcQ "));
        VideoViewerWidget* viewer = page->viewer();
        QCOMPARE(viewer->kind(), VideoViewerWidget::Kind::youtube);
        QCOMPARE(viewer->embedUrl().toString(),
                 QStringLiteral(
                     "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?autoplay=1&rel=0&playsinline=1"));
        // If there is no page, the loader's own error text is printed with the failure.
        QVERIFY2(viewer->youtubePage(), qPrintable(embedded_web::loadError()));
        QVERIFY(webEngineMapped());
        QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("youtubeAddress"))->text(),
                 viewer->embedUrl().toString());
        // Offline (this machine reaches no outside host), the page fails and says so.
        QSignalSpy loaded(viewer, &VideoViewerWidget::youtubeLoaded);
        QVERIFY(loaded.wait(60000));
        // The signal's first argument tells whether the page loaded. The error panel is required
        // only when it is false, so the test also passes on a machine with network access.
        if (!loaded.first().first().toBool())
            QVERIFY(viewer->errorWidget());
    }

    void aYoutubeAddressWithoutAnIdShowsTheErrorPanel()
    {
        // A channel address is recognised as YouTube but holds no video id, so neither an embed
        // page nor the desktop player can be used for it.
        VideoPage* page = openVideo(QStringLiteral("https://www.youtube.com/@academy"));
        QCOMPARE(page->viewer()->kind(), VideoViewerWidget::Kind::badYoutubeAddress);
        QVERIFY(page->viewer()->errorWidget());
        QVERIFY(page->viewer()->errorWidget()->message().contains(QStringLiteral("يوتيوب")));
        QVERIFY(!page->viewer()->desktopPlayer());
    }

    void screenshots_data() { addShotWidths({ 1000, 1600 }); }

    void screenshots()
    {
        QFETCH(int, width);
        SHOTS_DIR_OR_SKIP(dir);
        VideoPlayerWinWidget* player
            = openVideo(videoUrl(), {}, QSize(width, 800))->viewer()->desktopPlayer();
        // Grabbed before any waiting, while the player is still loading.
        top()->grab().save(dir + QStringLiteral("/video-loading-%1.png").arg(width));
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::ready));
        // The ready state alone does not promise a picture, so the shot waits for a decoded frame.
        QTRY_VERIFY(player->hasFrame());
        top()->grab().save(dir + QStringLiteral("/video-ready-%1.png").arg(width));
        nav()->pop();
        // Limited to one request, so that the fault is used up by this player and does not reach
        // the lesson captured below.
        m_server.setFault(Json::parse(R"({"path":"uploads/media/sample.mp4","status":404,"times":1})"));
        player = openVideo(videoUrl(), {}, QSize(width, 800))->viewer()->desktopPlayer();
        QVERIFY(reaches(player, VideoPlayerWinWidget::Display::error));
        top()->grab().save(dir + QStringLiteral("/video-error-%1.png").arg(width));
        nav()->pushNamed(Routes::lesson, LessonArgs { QStringLiteral("101") });
        QTRY_VERIFY(top()->findChild<VideoWidget*>());
        // A failed still counts as finished too, and with no stills at all all_of is true at once.
        // The limit is raised to 20 seconds because taking a still means loading the video.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::ranges::all_of(top()->findChildren<VideoStill*>(),
                                [](VideoStill* s) { return s->state() != VideoStill::State::loading; }),
            20000);
        top()->grab().save(dir + QStringLiteral("/lesson-video-%1.png").arg(width));
    }
};

// Makes the main function with a QApplication, which widgets need. The moc file is included after
// it because a Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestVideoPlayer)
#include "tst_video_player.moc"
