/*
 * Plays the audio block of a lesson and remembers its place, with a seek bar, speed, volume and
 * keyboard control. The constructor builds the controls and defers setUp, which makes a fresh
 * QMediaPlayer and connects its signals before giving it a source. Those signals lead to loaded,
 * fail or onPosition, which update the members that redraw turns into what is visible. The
 * optional m_duration carries the state: empty while loading, under a second for a failure,
 * otherwise ready. Buttons, keys and the seek bar act on the player, while PlaybackMemory keeps
 * the place and the speed.
 */
#include "presentation/screens/lesson/widgets/audio_widget.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "data/sources/local/playback_memory.h"
#include "domain/models/lesson/lesson_media.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/icon_button.h"
#include "presentation/componants/rounded_box.h"

#include <QAudioOutput>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

// Qt's logging rules can switch these messages on or off by this name.
Q_LOGGING_CATEGORY(lcAudio, "academy.media.audio")

namespace {
constexpr double kCardRadius = 20;
constexpr double kButton = 44;
constexpr double kIcon = 28;
// Five steps above silence, so each one changes the volume by 0.2.
constexpr int kVolumeSteps = 5;

IconButton* controlButton(const QString& icon, const QString& name, QWidget* parent)
{
    auto* button = new IconButton(name, parent);
    button->setIcon(AppIcons::icon(icon, AppColors::greyShade(900)));
    button->setIconSize(QSize(ui::dp(kIcon), ui::dp(kIcon)));
    ui::setFixedSize(button, kButton, kButton);
    return button;
}

// A flat button that shows a text (and an icon when given), with the focus ring.
QToolButton* textButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab only, so a mouse click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setText(text);
    FocusRing::attach(button, 8);
    return button;
}
} // namespace

// Shows a volume from 0 to 1 as whole steps and reports changes through onChanged. The starting
// value is set before the signal is connected, so building the slider reports nothing.
VolumSlider::VolumSlider(double volume, std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent), m_value(std::clamp(volume, 0.0, 1.0)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("volumSlider"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 8, 12, 8, 12);
    // Upright, its minimum at the bottom whatever the direction of the window.
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setLayoutDirection(Qt::LeftToRight);
    m_slider->setRange(0, kVolumeSteps);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    // Rounded to the nearest step: 0.5 * 5 = 2.5 shows as step 3, while m_value stays 0.5 until
    // the slider moves.
    m_slider->setValue(static_cast<int>(std::lround(m_value * kVolumeSteps)));
    m_slider->setAccessibleName(QStringLiteral("مستوى الصوت"));
    m_slider->setFocusPolicy(Qt::StrongFocus);
    ui::setFixedHeight(m_slider, 120);
    column->addWidget(m_slider, 0, Qt::AlignHCenter);
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        // Back from steps to a fraction: step 3 gives 3 / 5 = 0.6.
        m_value = static_cast<double>(step) / kVolumeSteps;
        update();
        if (m_onChanged)
            m_onChanged(m_value);
    });
}

SeekBar::SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // The start of the audio at the right, as the rest of the window reads.
    setLayoutDirection(Qt::RightToLeft);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Makes a click on the groove jump to that place instead of moving by a page. The handle is first
// put under the pointer, then the base class takes the press as a grab of the handle, so the same
// press can go on as a drag.
void SeekBar::mousePressEvent(QMouseEvent* event)
{
    // With an empty range, as before a length is known, there is nowhere to jump to.
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove
            = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle
            = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            // The handle's left edge travels only the groove's width less its own, so positions
            // are measured over that span.
            const int span = groove.width() - handle.width();
            // Half a handle is taken off so that the handle's middle lands under the pointer.
            const int x = event->position().toPoint().x() - groove.x() - handle.width() / 2;
            // upsideDown is true for this right-to-left bar, so values grow toward the left: with
            // a range of 0 to 60000, a span of 300 and x = 75, the result is 60000 - 15000 =
            // 45000.
            const int value
                = QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, option.upsideDown);
            // Marked as down before it moves: redraw and onPosition then leave the handle alone,
            // and the release emits sliderReleased, which does the actual seek.
            setSliderDown(true);
            setSliderPosition(value);
            Q_EMIT sliderMoved(value);
        }
    }
    QSlider::mousePressEvent(event);
}

// Builds every control up front and leaves loading to setUp. The speed starts from the one stored
// in PlaybackMemory, and an empty memoryKey means that no position is saved.
AudioWidget::AudioWidget(const LessonContent& block, QString memoryKey, QWidget* parent)
    : QWidget(parent),
      m_key(std::move(memoryKey)),
      m_source(QUrl(AppConfiguration::mediaUrl(block.content.value_or(QString())))),
      m_speed(PlaybackMemory::speed())
{
    setObjectName(QStringLiteral("audioWidget"));
    setToolTip(shortcutsText());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RoundedBox(AppColors::white(), kCardRadius, this, AppColors::lightGrey());
    card->setObjectName(QStringLiteral("audioCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    ui::setMargins(column, 16, 12, 16, 12);
    ui::setSpacing(column, 4);

    // A child of the card and not of m_controls, so redraw can show one and hide the other.
    m_progress = new CircularProgressIndicator(card);
    m_progress->setObjectName(QStringLiteral("audioLoading"));
    column->addWidget(m_progress, 0, Qt::AlignCenter);

    m_controls = new QWidget(card);
    column->addWidget(m_controls);
    auto* inside = new QVBoxLayout(m_controls);
    inside->setContentsMargins(0, 0, 0, 0);
    ui::setSpacing(inside, 2);

    // The seek bar and its times, right to left: the position under the start, the length under
    // the end.
    m_seek = new SeekBar(m_controls);
    m_seek->setObjectName(QStringLiteral("audioSeekBar"));
    m_seek->setAccessibleName(QStringLiteral("موضع التشغيل"));
    m_seek->setAccessibleDescription(shortcutsText());
    m_seek->setSingleStep(static_cast<int>(seekStepMs));
    m_seek->setPageStep(static_cast<int>(seekStepMs * 2));
    FocusRing::attach(m_seek, 6);
    inside->addWidget(m_seek);
    auto* times = new QWidget(m_controls);
    times->setLayoutDirection(Qt::RightToLeft);
    auto* timesRow = new QHBoxLayout(times);
    timesRow->setContentsMargins(0, 0, 0, 0);
    m_positionLabel = CustomText::styled(lesson_media::timeText(0), 13, 500, AppColors::greyText(), times);
    m_positionLabel->setObjectName(QStringLiteral("audioPosition"));
    m_durationLabel = CustomText::styled(lesson_media::timeText(0), 13, 500, AppColors::greyText(), times);
    m_durationLabel->setObjectName(QStringLiteral("audioDuration"));
    timesRow->addWidget(m_positionLabel);
    timesRow->addStretch(1);
    timesRow->addWidget(m_durationLabel);
    inside->addWidget(times);

    // The controls, centred: speed, play or pause, replay, volume.
    auto* row = new QHBoxLayout;
    ui::setSpacing(row, 8);
    row->addStretch(1);
    m_speedButton = textButton(QString(), m_controls);
    m_speedButton->setObjectName(QStringLiteral("audioSpeed"));
    ui::setFont(m_speedButton, 20, 700);
    ui::setMinimumWidth(m_speedButton, 56);
    connect(m_speedButton, &QToolButton::clicked, this, &AudioWidget::cycleSpeed);
    row->addWidget(m_speedButton);
    m_playButton = controlButton(QStringLiteral("play_arrow"), QStringLiteral("تشغيل"), m_controls);
    m_playButton->setObjectName(QStringLiteral("audioPlay"));
    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (m_player)
            m_player->play();
    });
    row->addWidget(m_playButton);
    m_pauseButton = controlButton(QStringLiteral("pause"), QStringLiteral("إيقاف مؤقت"), m_controls);
    m_pauseButton->setObjectName(QStringLiteral("audioPause"));
    connect(m_pauseButton, &QToolButton::clicked, this, [this] {
        if (m_player)
            m_player->pause();
    });
    row->addWidget(m_pauseButton);
    m_replayButton = controlButton(QStringLiteral("replay"), QStringLiteral("إعادة التشغيل"), m_controls);
    m_replayButton->setObjectName(QStringLiteral("audioReplay"));
    connect(m_replayButton, &QToolButton::clicked, this, &AudioWidget::replay);
    row->addWidget(m_replayButton);
    m_volumeButton = controlButton(QStringLiteral("volume_up"), QStringLiteral("مستوى الصوت"), m_controls);
    m_volumeButton->setObjectName(QStringLiteral("audioVolume"));
    m_volumeMenu = new QMenu(m_volumeButton);
    m_volumeMenu->setObjectName(QStringLiteral("audioVolumeMenu"));
    m_volumeMenu->setAccessibleName(QStringLiteral("مستوى الصوت"));
    connect(m_volumeMenu, &QMenu::aboutToShow, this, [this] {
        // A fresh slider at the current volume each time the menu opens.
        m_volumeMenu->clear();
        // The menu owns the action and the action owns its slider, so clearing the menu at the
        // next opening frees both.
        auto* entry = new QWidgetAction(m_volumeMenu);
        auto* slider = new VolumSlider(m_volume, [this](double v) { setVolume(v); });
        entry->setDefaultWidget(slider);
        m_volumeMenu->addAction(entry);
        // aboutToShow comes before the menu is on screen, so the focus is given on the next turn
        // of the event loop. With the slider as context, the call is dropped if the slider has
        // gone by then.
        QTimer::singleShot(0, slider->slider(),
                           [s = slider->slider()] { s->setFocus(Qt::PopupFocusReason); });
    });
    m_volumeButton->setMenu(m_volumeMenu);
    m_volumeButton->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(m_volumeButton);
    row->addStretch(1);
    inside->addLayout(row);

    m_startOver = textButton(QStringLiteral("البدء من جديد"), m_controls);
    m_startOver->setObjectName(QStringLiteral("audioStartOver"));
    m_startOver->setIcon(AppIcons::icon(QStringLiteral("replay"), AppColors::primiry()));
    m_startOver->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui::setFont(m_startOver, 14, 500);
    // Shown only by loaded, when it continues from a saved place.
    m_startOver->hide();
    connect(m_startOver, &QToolButton::clicked, this, &AudioWidget::startOver);
    inside->addWidget(m_startOver, 0, Qt::AlignHCenter);

    // The row lives inside m_controls, which is why redraw shows the controls for a failed block
    // too.
    m_errorRow = new QWidget(m_controls);
    m_errorRow->setObjectName(QStringLiteral("audioError"));
    auto* errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->addStretch(1);
    auto* errorText
        = CustomText::styled(QStringLiteral("حدث خطأ في مقطع الصوت "), 15, 500, AppColors::red(), m_errorRow);
    errorText->setObjectName(QStringLiteral("audioErrorText"));
    errorText->setWordWrap(false);
    errorLine->addWidget(errorText);
    m_retryButton = controlButton(QStringLiteral("replay"), QStringLiteral("إعادة المحاولة"), m_errorRow);
    m_retryButton->setObjectName(QStringLiteral("audioRetry"));
    m_retryButton->setAccessibleDescription(errorText->text().trimmed());
    connect(m_retryButton, &QToolButton::clicked, this, &AudioWidget::retry);
    errorLine->addWidget(m_retryButton);
    errorLine->addStretch(1);
    inside->addWidget(m_errorRow);

    // Dragging only previews the time in the label; the player is not moved until the release.
    connect(m_seek, &QSlider::sliderMoved, this,
            [this](int value) { m_positionLabel->setText(lesson_media::timeText(value)); });
    connect(m_seek, &QSlider::sliderReleased, this, [this] {
        if (m_player) {
            m_player->setPosition(m_seek->sliderPosition());
            rememberPosition();
        }
    });

    // The block's keys work wherever the focus is inside it.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    // m_duration is still empty, so this first drawing shows the progress ring alone.
    redraw();
    // After the first frame, as the page shows.
    QTimer::singleShot(0, this, &AudioWidget::setUp);
}

// The place is read before stop, which takes the player back to the start. The empty source then
// lets go of the media.
AudioWidget::~AudioWidget()
{
    if (m_player) {
        rememberPosition();
        m_player->stop();
        m_player->setSource(QUrl());
    }
}

// Used as the tooltip and as the seek bar's accessible description. The text is written by hand,
// the 5 seconds included, so a change to handleKey or seekStepMs needs a change here.
QString AudioWidget::shortcutsText()
{
    return QStringLiteral("مسافة: تشغيل أو إيقاف مؤقت\n"
                          "السهم الأيسر والأيمن: تقديم أو إرجاع 5 ثوانٍ\n"
                          "السهم الأعلى والأسفل: رفع الصوت أو خفضه\n"
                          "M: كتم الصوت\n"
                          "< و >: إبطاء التشغيل أو تسريعه");
}

// Reads the state from m_duration alone: no value is loading, 999 is failed and 1000 is ready.
// fail relies on this by storing 0.
AudioWidget::Shown AudioWidget::shown() const
{
    if (!m_duration)
        return Shown::loading;
    return *m_duration < 1000 ? Shown::failed : Shown::ready;
}

QString AudioWidget::volumeIconName() const
{
    return m_volume == 0 ? QStringLiteral("volume_off") : QStringLiteral("volume_up");
}

// Null while the menu is closed, even if the slider of the last opening still exists.
VolumSlider* AudioWidget::volumSlider() const
{
    return m_volumeMenu->isVisible() ? m_volumeMenu->findChild<VolumSlider*>() : nullptr;
}

// Starts loading from scratch, for the first time and for each retry. Resetting m_duration puts
// the block back into loading, and the raised generation makes the timeout of an earlier attempt
// harmless.
void AudioWidget::setUp()
{
    const int generation = ++m_generation;
    m_duration.reset();
    m_position = 0;
    // -1 stands for nothing saved yet.
    m_savedPosition = -1;
    m_startOver->hide();
    // A new player each time: one that failed is not trusted to load again.
    if (m_player) {
        // Disconnected before it is stopped, so the old player's last signals cannot change the
        // state of the new attempt.
        m_player->disconnect(this);
        m_player->stop();
        m_player->deleteLater();
        m_output->deleteLater();
    }
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(m_player);
    m_output->setVolume(static_cast<float>(m_volume));
    m_player->setAudioOutput(m_output);
    redraw();

    // Connected before setSource, so that no status of the new source is missed.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
            // Both loaded and buffered may be reported; the empty m_duration lets only the first
            // one run loaded. It also ignores media that loads after the timeout has already
            // failed the block.
            if (!m_duration)
                loaded();
            break;
        case QMediaPlayer::InvalidMedia:
            // A bad source may also raise errorOccurred; whichever comes first fills m_duration,
            // so fail runs once.
            if (!m_duration)
                fail(QStringLiteral("invalid media"));
            break;
        case QMediaPlayer::EndOfMedia:
            // Played to its end: next time it starts from the beginning.
            if (m_duration)
                PlaybackMemory::remember(m_key, m_source.toString(), *m_duration, *m_duration);
            // Saving starts afresh if the audio is played again.
            m_savedPosition = -1;
            break;
        default:
            break;
        }
        redraw();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        // Before loading settles, an error fails the block. Afterwards it is only logged and the
        // controls stay.
        if (!m_duration)
            fail(text);
        else
            qCWarning(lcAudio) << "audio playback error:" << text;
        redraw();
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // A length that arrives after the media loaded.
        if (m_duration && duration > 0 && duration != *m_duration
            && m_player->error() == QMediaPlayer::NoError) {
            // Media that reported no length when it loaded counts as failed with 0; a real length
            // arriving here turns the block ready.
            m_duration = duration;
            redraw();
        }
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, &AudioWidget::onPosition);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // Pausing is a likely moment to leave, so the place is saved at once and not at the next
        // interval.
        if (state == QMediaPlayer::PausedState)
            rememberPosition();
        redraw();
    });

    // Checked after the connections and the reset, so a refused address ends in the ordinary
    // failed state with its error row, and the player is never given it.
    if (!lesson_media::isOpenable(m_source)) {
        qCWarning(lcAudio) << "refused to play an audio block that is not at an http(s) address";
        fail(QStringLiteral("refused address"));
        return;
    }
    m_player->setSource(m_source);
    // A source that never answers ends as one that failed.
    Clock::instance().singleShot(loadTimeoutMs, this, [this, generation] {
        // A retry raises m_generation, so an old timer cannot fail the newer attempt; a filled
        // m_duration means this one has already been settled.
        if (generation == m_generation && !m_duration)
            fail(QStringLiteral("no answer in time"));
    });
}

// Settles a successful load: takes the length, applies the speed and volume to the new player, and
// continues from the saved place if there is one.
void AudioWidget::loaded()
{
    m_duration = std::max<qint64>(0, m_player->duration());
    m_player->setPlaybackRate(m_speed);
    m_output->setVolume(static_cast<float>(m_volume));
    // Anything shorter counts as failed in shown, so no place is restored for it.
    if (*m_duration >= 1000) {
        const qint64 resume = PlaybackMemory::position(m_key, m_source.toString());
        // A place equal to the length means it was played to the end: with a length of 180000, a
        // saved 65000 is resumed, while a saved 180000 starts from the beginning.
        if (resume > 0 && resume < *m_duration) {
            m_player->setPosition(resume);
            m_position = resume;
            // Taken as already saved, so the periodic save waits until playback has moved a full
            // step from here.
            m_savedPosition = resume;
            m_startOver->show();
        }
    }
    redraw();
}

// Records the failure as a length of 0, which shown reads as failed; the reason goes to the log
// only.
void AudioWidget::fail(const QString& why)
{
    qCWarning(lcAudio) << "audio block could not be set up:" << why;
    m_duration = 0;
    redraw();
}

void AudioWidget::retry()
{
    // Asked before redraw hides the controls, since a hidden button loses the focus. The focus
    // then goes to the block itself, whose keyPressEvent still handles the shortcuts.
    const bool hadFocus = m_retryButton->hasFocus();
    m_duration.reset();
    redraw();
    setUp();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

// Brings every control in line with the members and the player. It can be called at any time, also
// before a player exists, and leaves a handle being dragged alone.
void AudioWidget::redraw()
{
    const Shown now = shown();
    m_progress->setVisible(now == Shown::loading);
    m_controls->setVisible(now != Shown::loading);
    const qint64 length = m_duration.value_or(0);
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    const bool ended = m_player && m_player->mediaStatus() == QMediaPlayer::EndOfMedia;

    {
        // Moving the bar to follow the player must not look like a change made by the user.
        const QSignalBlocker quiet(m_seek);
        // QSlider works in int, so longer lengths are capped at INT_MAX milliseconds, a little
        // under 25 days.
        m_seek->setRange(0, static_cast<int>(std::min<qint64>(length, INT_MAX)));
        if (!m_seek->isSliderDown())
            m_seek->setValue(static_cast<int>(std::min<qint64>(m_position, INT_MAX)));
    }
    if (!m_seek->isSliderDown())
        m_positionLabel->setText(lesson_media::timeText(m_position));
    m_durationLabel->setText(lesson_media::timeText(length));

    const QString speed = lesson_media::speedLabel(m_speed);
    m_speedButton->setText(speed);
    m_speedButton->setAccessibleName(QStringLiteral("سرعة التشغيل ") + speed);
    m_speedButton->setToolTip(m_speedButton->accessibleName());

    // The keyboard stays on the play control as it turns into pause and back.
    const bool focusOnPlay = m_playButton->hasFocus() || m_pauseButton->hasFocus();
    // The focus is read before this, because hiding the focused button would move it elsewhere.
    m_pauseButton->setVisible(playing);
    m_playButton->setVisible(!playing);
    if (focusOnPlay)
        (playing ? m_pauseButton : m_playButton)->setFocus(Qt::OtherFocusReason);
    // Offered only once the audio has reached its end.
    m_replayButton->setVisible(ended);
    m_volumeButton->setIcon(AppIcons::icon(volumeIconName(), AppColors::greyShade(900)));
    m_errorRow->setVisible(now == Shown::failed);
}

// Takes a new position from the player's signal, and directly from seekBy, replay and startOver so
// that the display moves without waiting for the player.
void AudioWidget::onPosition(qint64 position)
{
    m_position = position;
    // While the handle is held, the label shows the dragged time and playback must not overwrite
    // it.
    if (!m_seek->isSliderDown()) {
        const QSignalBlocker quiet(m_seek);
        m_seek->setValue(static_cast<int>(std::min<qint64>(position, INT_MAX)));
        m_positionLabel->setText(lesson_media::timeText(position));
    }
    // Kept now and then while it plays, so a crash loses little.
    if (m_player && m_player->playbackState() == QMediaPlayer::PlayingState
        && std::abs(position - m_savedPosition) >= seekStepMs)
        rememberPosition();
}

// Saves the player's place under the block's key. Nothing is saved without a key, before loading,
// or for a failed block.
void AudioWidget::rememberPosition()
{
    if (!m_player || !m_duration || *m_duration < 1000 || m_key.isEmpty())
        return;
    // The end has its own record, made when EndOfMedia was reported; saving here, for example from
    // the destructor, could overwrite it.
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return;
    m_savedPosition = m_player->position();
    PlaybackMemory::remember(m_key, m_source.toString(), m_savedPosition, *m_duration);
}

void AudioWidget::cycleSpeed()
{
    setSpeed(lesson_media::nextSpeed(m_speed));
}

// Applies to the running player at once and is stored for audio opened later; a player made by a
// retry gets it from m_speed in loaded.
void AudioWidget::setSpeed(double speed)
{
    m_speed = speed;
    if (m_player)
        m_player->setPlaybackRate(speed);
    PlaybackMemory::setSpeed(speed);
    redraw();
}

// Every volume change comes through here, from the menu, the keys and mute. Values outside 0 to 1
// are clamped, so a step past either end stays there.
void AudioWidget::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    // Zero is not recorded, so unmuting has an audible level to return to: muting at 0.6 gives 0,
    // and the next toggle gives 0.6 again.
    if (m_volume > 0)
        m_volumeBeforeMute = m_volume;
    if (m_output)
        m_output->setVolume(static_cast<float>(m_volume));
    redraw();
}

void AudioWidget::toggleMute()
{
    setVolume(m_volume > 0 ? 0.0 : m_volumeBeforeMute);
}

void AudioWidget::seekBy(qint64 deltaMs)
{
    if (shown() != Shown::ready || !m_player)
        return;
    // Kept inside the audio: from 3000, a step of -5000 would give -2000 and becomes 0.
    const qint64 to = std::clamp<qint64>(m_position + deltaMs, 0, *m_duration);
    m_player->setPosition(to);
    // Updates m_position at once, so quick repeated key presses add up even if the player has not
    // yet reported the first seek.
    onPosition(to);
    rememberPosition();
}

void AudioWidget::replay()
{
    if (!m_player)
        return;
    // Rewound before play, so playback starts from the beginning.
    m_player->setPosition(0);
    onPosition(0);
    m_player->play();
    redraw();
}

// Goes back to the beginning and drops the saved place. It neither starts nor pauses playback,
// unlike replay, which also plays.
void AudioWidget::startOver()
{
    if (m_player) {
        m_player->setPosition(0);
        onPosition(0);
    }
    // Comes after onPosition(0), which may itself save a place while the audio is playing; the
    // other order could bring back the record just dropped.
    PlaybackMemory::forget(m_key);
    m_savedPosition = 0;
    // Hiding the button would lose the focus, so it passes to the seek bar.
    const bool hadFocus = m_startOver->hasFocus();
    m_startOver->hide();
    if (hadFocus)
        m_seek->setFocus(Qt::OtherFocusReason);
    redraw();
}

// Returns true when the key is used up. Called from eventFilter for the focusable children and
// from keyPressEvent for the block itself.
bool AudioWidget::handleKey(QKeyEvent* event)
{
    // Combinations with Ctrl, Alt or Meta are left to others. Shift is allowed, as many layouts
    // need it to type < and >.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // The typed text is checked as well as the key code, since layouts place these characters on
    // different keys.
    if (text == QLatin1String("<") || event->key() == Qt::Key_Less) {
        setSpeed(lesson_media::stepSpeed(m_speed, -1));
        return true;
    }
    if (text == QLatin1String(">") || event->key() == Qt::Key_Greater) {
        setSpeed(lesson_media::stepSpeed(m_speed, +1));
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        if (m_player && shown() == Shown::ready) {
            if (m_player->playbackState() == QMediaPlayer::PlayingState)
                m_player->pause();
            else
                m_player->play();
        }
        // Space is used up even while loading or failed, so it does not go on to a parent.
        return true;
    // The seek bar runs right to left: the arrow toward its end (left) moves forward.
    case Qt::Key_Left:
        seekBy(seekStepMs);
        return true;
    case Qt::Key_Right:
        seekBy(-seekStepMs);
        return true;
    case Qt::Key_Up:
        setVolume(m_volume + volumeStep);
        return true;
    case Qt::Key_Down:
        setVolume(m_volume - volumeStep);
        return true;
    case Qt::Key_M:
        toggleMute();
        return true;
    default:
        return false;
    }
}

// Sees keys before the focused child does, so the arrows on the seek bar go through seekBy and not
// through QSlider's own stepping. Keys that handleKey leaves reach the child as usual.
bool AudioWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space and Enter press the button that has the keyboard.
        const bool onButton = qobject_cast<QAbstractButton*>(watched);
        // Returning false lets the button handle the key itself; otherwise Space on the speed
        // button would toggle playback.
        if (onButton
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return false;
        if (handleKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AudioWidget::keyPressEvent(QKeyEvent* event)
{
    // Unused keys go to the base class, which ignores them so that a parent can take them.
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}
