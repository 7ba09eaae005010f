/*
 * Draws the video card of a lesson and opens the player page when it is tapped. VideoWidget stacks
 * a play mark over either the block's thumbnail or a VideoStill. VideoStill runs a short-lived
 * muted player and waits for a frame, an error or a timeout; whichever comes first goes through
 * finish, which settles the state once and lets the player go. Painting then depends on that state
 * alone.
 */
#include "presentation/screens/lesson/video/video_widget.h"

#include "configration.h"
#include "core/routes/route_arguments.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/clock.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/shared/card_icon.h"
#include "presentation/shared/tap_handler.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
constexpr double kHeight = 250;
constexpr double kPlayMark = 70;
constexpr double kRadius = 12;
} // namespace

VideoWidget::VideoWidget(const LessonContent& block, QString resumeKey, QWidget* parent)
    : QWidget(parent),
      m_address(AppConfiguration::mediaUrl(block.content.value_or(QString()))),
      m_resumeKey(std::move(resumeKey))
{
    setObjectName(QStringLiteral("lessonVideo"));
    ui::setFixedHeight(this, kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The picture and the play mark, one over the other.
    auto* stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    const QString thumbnail = block.thumbnail.value_or(QString());
    QWidget* picture = nullptr;
    // Only a block without a thumbnail pays for a media player to make a still.
    if (!thumbnail.isEmpty()) {
        auto* image = new NetworkImagesWidgets(AppConfiguration::mediaUrl(thumbnail), -1, kHeight,
                                               NetworkImagesWidgets::Fit::cover, this);
        image->setCornerRadius(kRadius);
        picture = image;
    } else {
        picture = new VideoStill(m_address, this);
    }
    picture->setObjectName(QStringLiteral("lessonVideoPicture"));
    auto* markHolder = new QWidget(this);
    // Presses on the mark pass through it, so the whole card stays one target.
    markHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* markLayout = new QVBoxLayout(markHolder);
    auto* mark = new CardIcon(QStringLiteral("play_arrow"), AppColors::greyShade(400), kPlayMark, markHolder);
    mark->setObjectName(QStringLiteral("lessonVideoPlayMark"));
    markLayout->addWidget(mark, 0, Qt::AlignCenter);
    // The first widget added becomes the stack's current one, and StackAll raises the current one
    // on top; adding the picture first would cover the mark.
    stack->addWidget(markHolder);
    stack->addWidget(picture);

    TapHandler::attach(this, [this] { open(); },
                       { .name = QStringLiteral("تشغيل درس الفيديو"),
                         .description = QStringLiteral("درس فيديو"),
                         .ringRadius = kRadius });
}

// Does nothing when the card is not inside a navigator.
void VideoWidget::open()
{
    if (WidgetNavigator* nav = WidgetNavigator::of(this))
        nav->pushNamed(Routes::videoPlayer, VideoPlayerArgs { m_address, m_resumeKey });
}

// The black shows wherever the picture leaves the card uncovered, for example while a still is
// loading.
void VideoWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), ui::dpf(kRadius), ui::dpf(kRadius));
    p.fillPath(card, AppColors::black());
}

// ---------------------------------------------------------------------------------------------

VideoStill::VideoStill(const QString& url, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoStill"));
    m_progress = new CircularProgressIndicator(this);
    m_progress->setColor(AppColors::white());
    // No player is made for an empty address. stateChanged fires here before a caller can connect
    // to it, so callers should also read state().
    if (url.isEmpty()) {
        finish(State::failed);
        return;
    }
    // A muted player that stops at its first frame.
    m_player = new QMediaPlayer(this);
    auto* audio = new QAudioOutput(m_player);
    audio->setMuted(true);
    m_player->setAudioOutput(audio);
    auto* sink = new QVideoSink(m_player);
    m_player->setVideoSink(sink);
    // Invalid frames are passed over, and frames after the first usable one are ignored because
    // the state has left loading. A valid frame that cannot become an image counts as a failure.
    connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (m_state == State::loading && frame.isValid()) {
            const QImage image = frame.toImage();
            finish(image.isNull() ? State::failed : State::taken, image);
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(State::failed); });
    Clock::instance().singleShot(timeoutMs, this, [this] { finish(State::failed); });
    m_player->setSource(QUrl(url));
    m_player->play();
}

VideoStill::~VideoStill()
{
    if (m_player)
        m_player->stop();
}

// Runs its body once: a late timeout, error or frame finds the state already settled and returns.
void VideoStill::finish(State state, const QImage& image)
{
    if (m_state != State::loading)
        return;
    m_state = state;
    m_image = image;
    m_progress->hide();
    if (m_player) {
        // The player is released as soon as the still is taken.
        m_player->disconnect(this);
        // The disconnect above covers the player's own signals but not the sink's; a frame still
        // coming from the sink is stopped by the state check in its handler.
        m_player->stop();
        // finish can be running inside a signal of this player or its sink, so deletion waits for
        // the event loop.
        m_player->deleteLater();
        m_player = nullptr;
    }
    update();
    Q_EMIT stateChanged();
}

void VideoStill::resizeEvent(QResizeEvent*)
{
    const QSize ring = m_progress->sizeHint();
    m_progress->setGeometry(
        QRect(QPoint((width() - ring.width()) / 2, (height() - ring.height()) / 2), ring));
}

void VideoStill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == State::taken) {
        // Scales to cover the card and centres the overflow: a 1920x1080 frame on a 400x250 card
        // becomes about 444x250, starting at x = -22, and the clip below cuts off the sides.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), ui::dpf(kRadius), ui::dpf(kRadius));
        p.setClipPath(clip);
        p.drawImage(target, m_image);
    } else if (m_state == State::failed) {
        // The logo, in the middle of the card.
        const QPixmap logo(QStringLiteral(":/assets/images/logo.png"));
        if (!logo.isNull()) {
            // The logo fits inside half the width and two thirds of the height: on a 400x250 card
            // the box is 200x166, so a square logo is drawn 166x166.
            const QSize side = logo.size().scaled(QSize(width() / 2, height() * 2 / 3), Qt::KeepAspectRatio);
            p.drawPixmap(QRect(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side),
                         logo);
        }
    }
}
