/*
 * Plays one video with resume, seeking, volume, speed and full screen. initialise() builds a
 * player and connects it; its signals lead to becomeReady() or fail(), and rebuild() shows the
 * page that m_isLoading and m_hasError call for. Frames go from the sink to VideoSurface, while
 * ControlsOverlay and VideoProgressBar lie on top of it. Each attempt has its own m_generation, so
 * callbacks of an earlier one do nothing. Positions go through position() and seekTo(), which hold
 * a seek back in m_pendingSeek until the player can carry it out.
 */
#include "presentation/screens/lesson/video/video_player_win_widget.h"

#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "data/sources/local/playback_memory.h"
#include "domain/models/lesson/lesson_media.h"
#include "platform/video/video_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/screens/lesson/video/controls_overlay.h"
#include "presentation/screens/lesson/video/video_error_widget.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcVideo, "academy.video")

namespace {
constexpr double kBoxHeight = 250;
constexpr int kSaveEveryMs = 10000;
constexpr double kVolumeStep = 0.1;

// A media failure in its text form: the kind of failure, then the player's description.
QString failureText(QMediaPlayer::Error error, const QString& description)
{
    // valueToKey() gives null for a value the enum doesn't name, hence the plain "Error" as a
    // fallback.
    const char* kind = QMetaEnum::fromType<QMediaPlayer::Error>().valueToKey(error);
    return video::failureText(QString::fromLatin1(kind ? kind : "Error"), description);
}
} // namespace

// ---------------------------------------------------------------------------------------------

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoSurface"));
    // Tells Qt not to clear the background first, so paintEvent() must go on filling the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoSurface::setFrame(const QVideoFrame& frame)
{
    m_frame = frame;
    update();
}

void VideoSurface::clear()
{
    m_frame = QVideoFrame();
    update();
}

// Falls back to 16:9 until a frame with a size arrives, so the layout has a usable shape and
// nothing divides by zero.
double VideoSurface::aspectRatio() const
{
    const QSize size = m_frame.size();
    return size.isEmpty() ? 16.0 / 9.0 : double(size.width()) / size.height();
}

void VideoSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::black());
    if (!m_frame.isValid())
        return;
    QSizeF picture = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture.width(),
                        picture.height());
    // QVideoFrame::paint() isn't const, so it is called on a copy; copies share the picture data
    // and cost little.
    QVideoFrame frame = m_frame;
    frame.paint(&p, target, QVideoFrame::PaintOptions {});
}

// ---------------------------------------------------------------------------------------------

VideoProgressBar::VideoProgressBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoProgressBar"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VideoProgressBar::setPlayer(QMediaPlayer* player)
{
    m_player = player;
    if (player) {
        connect(player, &QMediaPlayer::positionChanged, this, qOverload<>(&QWidget::update));
        connect(player, &QMediaPlayer::durationChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

// With these callbacks the bar shows and sets the owner's idea of the position, which includes a
// seek still waiting. Without them it talks to the player directly.
void VideoProgressBar::setPosition(std::function<qint64()> position, std::function<void(qint64)> seek)
{
    m_position = std::move(position);
    m_seek = std::move(seek);
}

qint64 VideoProgressBar::shownPosition() const
{
    return m_position ? m_position() : (m_player ? m_player->position() : 0);
}

QSize VideoProgressBar::sizeHint() const
{
    return QSize(ui::dp(200), ui::dp(12));
}

// Maps a pixel to a share of the video, counted from the right in right-to-left layouts. On a bar
// 400 wide, x = 100 gives 0.25, or 0.75 from right to left. A drag past either end is held to 0 or
// 1.
double VideoProgressBar::fractionAt(int x) const
{
    const double f = width() > 0 ? std::clamp(double(x) / width(), 0.0, 1.0) : 0.0;
    return layoutDirection() == Qt::RightToLeft ? 1.0 - f : f;
}

void VideoProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int bar = qMax(2, ui::dp(4));
    const QRect track(0, height() - bar, width(), bar);
    // The media player's default colours: a grey track, what is buffered lighter, what has played red.
    p.fillRect(track, AppColors::white(80));
    // The duration is 0 until the player knows it; only the empty track is drawn then, which also
    // avoids dividing by zero.
    if (!m_player || m_player->duration() <= 0)
        return;
    const double played = std::clamp(double(shownPosition()) / m_player->duration(), 0.0, 1.0);
    const int w = qRound(track.width() * played);
    QRect done = track;
    done.setWidth(w);
    // The played part grows from the right edge here, matching the way fractionAt() reads a click.
    if (layoutDirection() == Qt::RightToLeft)
        done.moveRight(track.right());
    p.fillRect(done, AppColors::red());
}

void VideoProgressBar::mousePressEvent(QMouseEvent* event)
{
    seekTo(qRound(event->position().x()));
}

void VideoProgressBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        seekTo(qRound(event->position().x()));
}

void VideoProgressBar::seekTo(int x)
{
    if (!m_player || m_player->duration() <= 0)
        return;
    // In a video of 60 000 ms, a click at 0.25 seeks to 15 000 ms.
    const qint64 to = qRound64(fractionAt(x) * m_player->duration());
    m_seek ? m_seek(to) : m_player->setPosition(to);
    update();
}

// ---------------------------------------------------------------------------------------------

QWidget* VideoPlayerWinWidget::centred(QWidget* child)
{
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(child);
    column->addStretch(1);
    return holder;
}

VideoPlayerWinWidget::VideoPlayerWinWidget(QString url, QString resumeKey, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_resumeKey(std::move(resumeKey))
{
    setObjectName(QStringLiteral("videoPlayerWinWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(shortcutsText());
    setAccessibleName(QStringLiteral("مشغل الفيديو"));
    setAccessibleDescription(shortcutsText());
    FocusRing::attach(this, 4);

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    // Loading: black, 250 high, a white ring and the white text under it.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("videoLoading"));
    m_loading->setAutoFillBackground(true);
    QPalette black = m_loading->palette();
    black.setColor(QPalette::Window, AppColors::black());
    m_loading->setPalette(black);
    ui::setFixedHeight(m_loading, kBoxHeight);
    auto* loadingColumn = new QVBoxLayout(m_loading);
    ui::setSpacing(loadingColumn, 12);
    auto* ring = new CircularProgressIndicator(m_loading);
    ring->setColor(AppColors::white());
    auto* loadingText
        = CustomText::styled(QStringLiteral("جاري تحميل الفيديو..."), 14, 400, AppColors::white(), m_loading);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch(1);
    m_pages->addWidget(centred(m_loading));

    m_error = new VideoErrorWidget([this] { retry(); }, QString(), this);
    m_pages->addWidget(centred(m_error));

    // Ready: the picture with the controls and the progress bar over its bottom edge, and under it
    // the offer to start over when the video continued where it was left.
    m_ready = new QWidget(this);
    m_ready->setObjectName(QStringLiteral("videoReady"));
    auto* readyColumn = new QVBoxLayout(m_ready);
    readyColumn->setContentsMargins(0, 0, 0, 0);
    readyColumn->setSpacing(0);
    m_stage = new QWidget(m_ready);
    m_stage->setObjectName(QStringLiteral("videoStage"));
    m_stage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // eventFilter() sees the stage's size changes this way and lays the picture out again, both on
    // the page and in full screen.
    m_stage->installEventFilter(this);
    m_surface = new VideoSurface(m_stage);
    // A placeholder without a player, so m_overlay is never null; initialise() replaces it once
    // there is a player.
    m_overlay = new ControlsOverlay(nullptr, m_stage);
    m_progress = new VideoProgressBar(m_stage);
    // Routed through this widget so that the bar shows a pending seek at once instead of the
    // player's old position.
    m_progress->setPosition([this] { return position(); }, [this](qint64 ms) { seekTo(ms); });
    readyColumn->addWidget(m_stage, 1);

    m_resumeRow = new QWidget(m_ready);
    m_resumeRow->setObjectName(QStringLiteral("videoResumeRow"));
    auto* resume = new QHBoxLayout(m_resumeRow);
    ui::setMargins(resume, 8, 6, 8, 6);
    m_resumeText = CustomText::styled(QString(), 13, 400, AppColors::white(), m_resumeRow);
    auto* again = new DefaultButton(
        QStringLiteral("البدء من جديد"), [this] { startOver(); }, m_resumeRow);
    again->setObjectName(QStringLiteral("videoStartOverButton"));
    again->setOutlined(true);
    again->setBackgroundColor(AppColors::white());
    again->setLabelColor(AppColors::white());
    again->setLabelFont(13, 500);
    again->setIconName(QStringLiteral("replay"));
    again->setButtonWidth(150);
    ui::setFixedHeight(again, 34);
    resume->addWidget(m_resumeText, 1);
    resume->addWidget(again);
    m_resumeRow->hide();
    readyColumn->addWidget(m_resumeRow);
    m_pages->addWidget(m_ready);

    m_saveTimer = new QTimer(this);
    m_saveTimer->setInterval(kSaveEveryMs);
    connect(m_saveTimer, &QTimer::timeout, this, &VideoPlayerWinWidget::rememberPosition);

    // Started now, not awaited.
    initialise();
}

VideoPlayerWinWidget::~VideoPlayerWinWidget()
{
    // The full-screen window has no parent. The stage has to come home first, or it would stay in
    // a window this widget doesn't own.
    leaveFullScreen();
    release();
}

QString VideoPlayerWinWidget::shortcutsText()
{
    return QStringLiteral(
        "مسافة: تشغيل أو إيقاف مؤقت · الأسهم يمينًا ويسارًا: تقديم أو ترجيع 5 ثوانٍ · "
        "الأسهم أعلى وأسفل: مستوى الصوت · M: كتم الصوت · F: ملء الشاشة · Esc: الخروج من ملء "
        "الشاشة · < و >: سرعة التشغيل");
}

VideoPlayerWinWidget::Display VideoPlayerWinWidget::display() const
{
    if (m_hasError)
        return Display::error;
    return m_isLoading ? Display::loading : Display::ready;
}

bool VideoPlayerWinWidget::hasFrame() const
{
    return m_surface->hasFrame();
}

// Starts one attempt from a clean state and may be called again after release(). The number taken
// here is captured by the callbacks below, which compare it with m_generation and drop out once a
// newer attempt or fail() has moved it on.
void VideoPlayerWinWidget::initialise()
{
    const int generation = ++m_generation;
    m_isLoading = true;
    m_hasError = false;
    m_errorMessage.clear();
    m_resumedFrom = 0;
    m_pendingSeek = -1;
    m_surface->clear();
    rebuild();

    // An empty address fails before any player is made, so m_controller stays null and release()
    // has to cope with that.
    if (m_url.isEmpty())
        return fail(video::emptyAddressError());
    qCInfo(lcVideo) << "Initializing video player with URL:"
                    << QUrl(m_url).toDisplayString(QUrl::RemoveUserInfo);

    ++m_initialisations;
    m_controller = new QMediaPlayer(this);
    // Audio output and sink are children of the player, so deleting the player in release()
    // deletes them too.
    m_audio = new QAudioOutput(m_controller);
    m_sink = new QVideoSink(m_controller);
    m_controller->setAudioOutput(m_audio);
    m_controller->setVideoSink(m_sink);
    m_controller->setPlaybackRate(PlaybackMemory::speed());
    // The overlay takes its player in the constructor, so a new player needs a new overlay, and
    // its signal has to be connected again. It stays hidden until rebuild() shows it. Deletion of
    // the old one waits for the event loop.
    m_overlay->deleteLater();
    m_overlay = new ControlsOverlay(m_controller, m_stage);
    connect(m_overlay, &ControlsOverlay::speedChosen, this,
            [](double speed) { PlaybackMemory::setSpeed(speed); });
    m_progress->setPlayer(m_controller);
    // The new overlay was added on top of its siblings; without this it would cover the bar and
    // take its clicks.
    m_progress->raise();

    QMediaPlayer* player = m_controller;
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this, generation](const QVideoFrame& frame) {
        if (generation != m_generation || !frame.isValid())
            return;
        const bool first = !m_surface->hasFrame();
        m_surface->setFrame(frame);
        // Until now the layout used the 16:9 fallback. The first frame brings the real shape, so
        // the controls are placed again and the parent layout is asked for a new height.
        if (first) {
            placeOnPicture();
            updateGeometry();
            Q_EMIT firstFrameShown();
        }
    });
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this, generation](QMediaPlayer::MediaStatus status) {
                if (generation != m_generation)
                    return;
                // Either status ends the loading, whichever comes first. m_isLoading is then
                // false, so a later one, such as buffering after a seek, doesn't run becomeReady()
                // again.
                if (m_isLoading
                    && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia))
                    becomeReady();
                else if (m_isLoading && status == QMediaPlayer::InvalidMedia)
                    fail(failureText(QMediaPlayer::FormatError, m_controller->errorString()));
                else if (status == QMediaPlayer::EndOfMedia) {
                    // Played to its end: the block starts from the beginning next time.
                    PlaybackMemory::forget(m_resumeKey);
                    m_overlay->refresh();
                }
            });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this, generation](QMediaPlayer::Error error, const QString& description) {
                if (generation != m_generation || error == QMediaPlayer::NoError)
                    return;
                // A failure while loading goes through fail(), which words the message and ends
                // the attempt; if InvalidMedia and an error both arrive, only the first counts.
                if (m_isLoading)
                    return fail(failureText(error, description));
                // After the video opened: the player's own description, as it is.
                qCWarning(lcVideo) << "Video player error:" << description;
                m_hasError = true;
                m_errorMessage = description;
                m_isLoading = false;
                rebuild();
            });
    connect(player, &QMediaPlayer::playbackStateChanged, this,
            [this, generation](QMediaPlayer::PlaybackState state) {
                if (generation != m_generation)
                    return;
                // The periodic save runs only during playback. A pause or stop saves at once, so a
                // sudden end loses about ten seconds of progress at most.
                if (state == QMediaPlayer::PlayingState)
                    m_saveTimer->start();
                else {
                    m_saveTimer->stop();
                    rememberPosition();
                }
                m_overlay->refresh();
            });

    // Some media can't be sought when they are first loaded; the seek kept by seekTo() is carried
    // out here.
    connect(player, &QMediaPlayer::seekableChanged, this, [this, generation](bool seekable) {
        if (generation == m_generation && seekable)
            applyPendingSeek();
    });

    // The time the player may take, on the client's clock.
    Clock::instance().singleShot(timeoutMs, this, [this, generation] {
        // The generation check matters after a quick retry: the timer of the first attempt still
        // fires, but must not fail the second one while that is loading.
        if (generation == m_generation && m_isLoading)
            fail(video::timeoutError());
    });
    // Set only after the connections above, so no status or error of the opening is missed.
    player->setSource(QUrl(m_url));
    // Paused from the start: the back-end prerolls the first picture while it opens the video,
    // rather than after.
    player->pause();
}

// Ends an attempt with an error page. The player isn't deleted here but in release(), which
// retry() and the destructor call, so this can run inside one of the player's own signals.
void VideoPlayerWinWidget::fail(const QString& errorText)
{
    qCWarning(lcVideo) << "Error initializing video player:" << errorText;
    ++m_generation; // late news of this initialisation is ignored
    m_hasError = true;
    m_errorMessage = video::errorMessage(errorText);
    m_isLoading = false;
    rebuild();
}

void VideoPlayerWinWidget::becomeReady()
{
    m_isLoading = false;
    m_hasError = false;
    qCInfo(lcVideo) << "Video player initialized successfully";
    // Paused on the first picture (or the place it was left), waiting for the user. The place is
    // read before the pause, which keeps the place reached.
    const qint64 at = PlaybackMemory::position(m_resumeKey, m_url);
    // Set before pause(): if that changes the state, rememberPosition() runs and stores
    // position(). With the seek pending it stores the saved place again; otherwise it could
    // overwrite it with the start.
    if (at > 0)
        m_pendingSeek = at;
    if (m_controller)
        m_controller->pause();
    if (at > 0 && m_controller) {
        // Seeks right away if the player allows it, which clears the pending value, and otherwise
        // leaves it for applyPendingSeek().
        seekTo(at);
        m_resumedFrom = at;
        m_resumeText->setText(QStringLiteral("متابعة من ") + lesson_media::timeText(at));
    }
    rebuild();
}

// Brings the widget into line with the state flags, so it must be called after they change. An
// error wins over loading. The new page can want another height, hence updateGeometry().
void VideoPlayerWinWidget::rebuild()
{
    if (m_hasError) {
        m_error->setMessage(m_errorMessage);
        m_pages->setCurrentWidget(m_error->parentWidget());
    } else if (m_isLoading) {
        m_pages->setCurrentWidget(m_loading->parentWidget());
    } else {
        m_resumeRow->setVisible(m_resumedFrom > 0);
        m_pages->setCurrentWidget(m_ready);
        m_overlay->refresh();
        m_overlay->show();
        placeOnPicture();
    }
    updateGeometry();
    Q_EMIT displayChanged();
}

void VideoPlayerWinWidget::retry()
{
    release();
    initialise();
}

// Takes the current player down. The order matters: the place is saved while m_controller is still
// set, and the signals are cut before stop(), so that stopping doesn't call back into this widget.
// deleteLater() lets a signal handler of the player that is still running finish first.
void VideoPlayerWinWidget::release()
{
    m_saveTimer->stop();
    if (!m_controller) {
        qCDebug(lcVideo) << "Error disposing controllers: no player was made";
        return;
    }
    rememberPosition();
    QMediaPlayer* player = m_controller;
    m_controller = nullptr;
    player->disconnect(this);
    player->stop();
    player->setVideoSink(nullptr);
    m_progress->setPlayer(nullptr);
    player->deleteLater();
}

// Called by the save timer, on pause, on hiding and on release. Nothing is stored while loading or
// after an error, when the player's position may say nothing about how far the user got and would
// replace a good entry.
void VideoPlayerWinWidget::rememberPosition()
{
    if (!m_controller || m_resumeKey.isEmpty() || m_isLoading || m_hasError)
        return;
    // At the end the entry is dropped instead of saved, so hiding a finished video doesn't bring
    // it back at its last moment.
    if (m_controller->mediaStatus() == QMediaPlayer::EndOfMedia)
        return PlaybackMemory::forget(m_resumeKey);
    PlaybackMemory::remember(m_resumeKey, m_url, position(), m_controller->duration());
}

void VideoPlayerWinWidget::startOver()
{
    PlaybackMemory::forget(m_resumeKey);
    m_resumedFrom = 0;
    m_resumeRow->hide();
    seekTo(0);
    // The button just pressed is hidden with its row, so the keyboard is given back to the player.
    setFocus(Qt::OtherFocusReason);
}

qint64 VideoPlayerWinWidget::position() const
{
    if (!m_controller)
        return 0;
    // -1 means that no seek is waiting. 0 is a real target, the start, so the test is >= 0.
    return m_pendingSeek >= 0 ? m_pendingSeek : m_controller->position();
}

// The single way to move in the video. The target is held between 0 and the duration: with 60 000
// ms, a wish for 63 000 becomes 60 000. While the duration is unknown (0) there is no upper limit.
// A player that can't seek yet leaves the target in m_pendingSeek, where a later call replaces it.
void VideoPlayerWinWidget::seekTo(qint64 ms)
{
    if (!m_controller)
        return;
    const qint64 duration = m_controller->duration();
    qint64 to = std::max<qint64>(0, ms);
    if (duration > 0)
        to = std::min(to, duration);
    if (m_controller->isSeekable()) {
        m_pendingSeek = -1;
        m_controller->setPosition(to);
    } else {
        m_pendingSeek = to;
    }
    m_progress->update();
}

void VideoPlayerWinWidget::applyPendingSeek()
{
    if (m_pendingSeek < 0 || !m_controller || !m_controller->isSeekable())
        return;
    const qint64 to = m_pendingSeek;
    // Cleared before the player moves, so anything that asks for position() during the move gets
    // the player's own value.
    m_pendingSeek = -1;
    m_controller->setPosition(to);
}

void VideoPlayerWinWidget::seekBy(qint64 ms)
{
    // position() includes a waiting seek, so quick presses add up: with 10 000 pending, a step of
    // 5000 asks for 15 000.
    seekTo(position() + ms);
}

void VideoPlayerWinWidget::changeVolume(double step)
{
    if (m_audio) {
        // Changing the volume in either direction also ends the mute, so the key has an audible
        // effect. A step up from 0.95 stops at 1.0.
        m_audio->setMuted(false);
        m_audio->setVolume(float(std::clamp(m_audio->volume() + step, 0.0, 1.0)));
    }
}

void VideoPlayerWinWidget::toggleMute()
{
    if (m_audio)
        m_audio->setMuted(!m_audio->isMuted());
}

void VideoPlayerWinWidget::setSpeed(double speed)
{
    if (!m_controller)
        return;
    // The overlay's setSpeed() doesn't emit speedChosen, so the speed is stored here as well.
    // refresh() then updates the label.
    m_overlay->setSpeed(speed);
    PlaybackMemory::setSpeed(speed);
    m_overlay->refresh();
}

void VideoPlayerWinWidget::stepSpeed(int direction)
{
    if (!m_controller)
        return;
    const double current = m_controller->playbackRate();
    const auto* begin = std::begin(video::speeds);
    const auto* end = std::end(video::speeds);
    // Finds the first listed speed not below the current one, which needs the list in ascending
    // order. If it held 1, 1.25 and 1.5, a rate of 1.1 would step up to 1.25 and down to 1, and
    // 1.25 would step to 1.5 or 1. The ends hold: stepping past them stays on the last or first
    // entry.
    const auto* at = std::find_if(begin, end, [current](double s) { return s >= current - 1e-6; });
    if (direction > 0)
        at = at == end ? end - 1 : (qFuzzyCompare(*at, current) ? std::min(at + 1, end - 1) : at);
    else
        at = at == begin ? begin : at - 1;
    setSpeed(*at);
}

void VideoPlayerWinWidget::toggleFullScreen()
{
    if (m_fullScreenHost)
        return leaveFullScreen();
    if (display() != Display::ready)
        return;
    // The picture moves into a window of its own that covers the screen, and comes back on leaving.
    m_fullScreenHost = new QWidget(nullptr, Qt::Window);
    m_fullScreenHost->setObjectName(QStringLiteral("videoFullScreen"));
    m_fullScreenHost->setWindowTitle(window()->windowTitle());
    m_fullScreenHost->setLayoutDirection(layoutDirection());
    // Closing deletes the window along with its children, so the stage must have been moved out by
    // then; restoreStage() sees to that.
    m_fullScreenHost->setAttribute(Qt::WA_DeleteOnClose);
    // Keys and closing the window (Esc, Alt+F4, the window manager) come back here.
    m_fullScreenHost->installEventFilter(this);
    auto* column = new QVBoxLayout(m_fullScreenHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stage);
    // Changing a widget's parent hides it, so it has to be shown again, here and on the way back.
    m_stage->show();
    m_fullScreenHost->showFullScreen();
    m_fullScreenHost->activateWindow();
    // The window itself takes the keys, which eventFilter() passes on to keyPressEvent().
    m_fullScreenHost->setFocus(Qt::OtherFocusReason);
}

void VideoPlayerWinWidget::leaveFullScreen()
{
    // By now restoreStage() has cleared m_fullScreenHost and removed the filter, so this close()
    // doesn't come back through eventFilter().
    if (QWidget* host = restoreStage())
        host->close();
}

// Puts the picture back on the page; yields the full-screen window it left, which is then closed.
QWidget* VideoPlayerWinWidget::restoreStage()
{
    QWidget* host = m_fullScreenHost;
    if (!host)
        return nullptr;
    m_fullScreenHost = nullptr;
    host->removeEventFilter(this);
    m_stage->setParent(m_ready);
    // Index 0 puts the stage above the resume row again, and the stretch of 1 gives it the spare
    // height as in the constructor.
    static_cast<QVBoxLayout*>(m_ready->layout())->insertWidget(0, m_stage, 1);
    m_stage->show();
    setFocus(Qt::OtherFocusReason);
    return host;
}

// The controls and the progress bar lie on the picture, which keeps the video's shape inside the
// stage (the whole screen in full screen).
void VideoPlayerWinWidget::placeOnPicture()
{
    const QRect stage = m_stage->rect();
    m_surface->setGeometry(stage);
    // Fits a box of the video's shape into the stage: 16:9 in 800 by 600 gives 800 by 450,
    // starting 75 from the top. The surface still covers the whole stage and paints the black
    // borders itself.
    const QSize fitted
        = QSizeF(m_surface->aspectRatio() * 1000, 1000).scaled(stage.size(), Qt::KeepAspectRatio).toSize();
    const QRect picture(QPoint((stage.width() - fitted.width()) / 2, (stage.height() - fitted.height()) / 2),
                        fitted);
    m_overlay->setGeometry(picture);
    const int bar = m_progress->sizeHint().height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the picture on
    // rows 75 to 524 and a bar of 12, the bar starts at 513 and ends exactly on 524.
    m_progress->setGeometry(picture.left(), picture.bottom() + 1 - bar, picture.width(), bar);
    m_progress->raise();
}

bool VideoPlayerWinWidget::hasHeightForWidth() const
{
    return display() == Display::ready;
}

int VideoPlayerWinWidget::heightForWidth(int width) const
{
    if (display() != Display::ready)
        return QWidget::heightForWidth(width);
    const int resume = m_resumeRow->isVisible() ? m_resumeRow->sizeHint().height() : 0;
    // A width of 640 at 16:9 asks for 360, plus the resume row while that is visible.
    return qRound(width / m_surface->aspectRatio()) + resume;
}

QSize VideoPlayerWinWidget::sizeHint() const
{
    if (display() != Display::ready)
        return QWidget::sizeHint();
    return QSize(ui::dp(640), heightForWidth(ui::dp(640)));
}

void VideoPlayerWinWidget::hideEvent(QHideEvent* event)
{
    // Leaving the page (or the window) keeps the place reached.
    rememberPosition();
    QWidget::hideEvent(event);
}

bool VideoPlayerWinWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stage && event->type() == QEvent::Resize)
        placeOnPicture();
    if (watched == m_fullScreenHost && event->type() == QEvent::Close) {
        // Closed by the window manager: the picture goes back to the page before the window that
        // held it is deleted, and the window closes.
        restoreStage();
        // False lets the close go ahead; the filter only had to rescue the stage first.
        return false;
    }
    if (watched == m_fullScreenHost && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // A key that was used stops here; one that keyPressEvent() ignored goes on to the window.
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void VideoPlayerWinWidget::keyPressEvent(QKeyEvent* event)
{
    // The arrow that points to the end of the progress bar moves forward.
    const int forward = layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const int backward = layoutDirection() == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left;
    const int key = event->key();
    // Accepted up front because the branches below return early; the paths that don't use the key
    // call ignore() again, so it can reach the parent widget.
    event->accept();
    // Escape is taken only in full screen. Otherwise it falls through and is ignored, leaving it
    // to the page around the player.
    if (key == Qt::Key_Escape && m_fullScreenHost)
        return leaveFullScreen();
    if (key == Qt::Key_F)
        return toggleFullScreen();
    // Escape and F are handled above this check, so full screen can still be left after an error
    // has replaced the picture. The keys below need a ready video.
    if (display() != Display::ready) {
        event->ignore();
        return QWidget::keyPressEvent(event);
    }
    if (key == Qt::Key_Space)
        return m_overlay->togglePlay();
    if (key == forward)
        return seekBy(seekStepMs);
    if (key == backward)
        return seekBy(-seekStepMs);
    if (key == Qt::Key_Up)
        return changeVolume(kVolumeStep);
    if (key == Qt::Key_Down)
        return changeVolume(-kVolumeStep);
    if (key == Qt::Key_M)
        return toggleMute();
    // Depending on the keyboard layout, Shift with the full stop may arrive as the plain key plus
    // a modifier, so both forms are accepted; the comma below works the same way.
    if (key == Qt::Key_Greater || (key == Qt::Key_Period && event->modifiers() & Qt::ShiftModifier))
        return stepSpeed(+1);
    if (key == Qt::Key_Less || (key == Qt::Key_Comma && event->modifiers() & Qt::ShiftModifier))
        return stepSpeed(-1);
    event->ignore();
    QWidget::keyPressEvent(event);
}
