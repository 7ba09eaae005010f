/*
 * Draws a veil with a play button and a speed menu over a video, and turns clicks into calls on
 * the QMediaPlayer it was given. State is pulled rather than followed: refresh() reads the player,
 * sets the speed label and the play button, and hands the wanted veil to fadeTo(), whose animation
 * drives m_veil for paintEvent(). Whoever changes the player from outside has to call refresh()
 * afterwards. The player may be null or already deleted; the overlay then looks paused at speed 1.
 */
#include "presentation/screens/lesson/video/controls_overlay.h"

#include "core/themes/app_colors.h"
#include "platform/video/video_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/focus_ring.h"

#include <QActionGroup>
#include <QMediaPlayer>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

namespace {
constexpr int kFadeInMs = 50;
constexpr int kFadeOutMs = 200;
// 26 % black.
constexpr int kVeilAlpha = 66;
constexpr double kPlayMark = 100;
} // namespace

ControlsOverlay::ControlsOverlay(QMediaPlayer* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("_ControlsOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);

    // The large mark in the veil is a button too, so the keyboard and screen readers can start the
    // video; a tap elsewhere on the picture does the same.
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("videoPlayButton"));
    m_play->setAccessibleName(QStringLiteral("تشغيل"));
    m_play->setToolTip(QStringLiteral("Play"));
    m_play->setAutoRaise(true);
    m_play->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_play->setIcon(AppIcons::icon(QStringLiteral("play_arrow"), AppColors::white()));
    FocusRing::attach(m_play, FocusRing::circle);
    connect(m_play, &QToolButton::clicked, this, &ControlsOverlay::togglePlay);

    m_speed = new QToolButton(this);
    m_speed->setObjectName(QStringLiteral("videoSpeedButton"));
    m_speed->setAccessibleName(QStringLiteral("سرعة التشغيل"));
    m_speed->setToolTip(QStringLiteral("Playback speed"));
    m_speed->setPopupMode(QToolButton::InstantPopup);
    m_speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_speed->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: transparent; border: none; "
                       "padding: 4px 8px; } QToolButton::menu-indicator { image: none; }"));
    ui::setFont(m_speed, 14, 700);
    FocusRing::attach(m_speed, 6);
    auto* menu = new QMenu(m_speed);
    menu->setObjectName(QStringLiteral("videoSpeedMenu"));
    menu->setAccessibleName(QStringLiteral("سرعة التشغيل"));
    // An action group is exclusive by default, so ticking one speed clears the others.
    auto* group = new QActionGroup(menu);
    for (double speed : video::speeds) {
        QAction* item = menu->addAction(video::speedLabel(speed));
        item->setCheckable(true);
        item->setData(speed);
        group->addAction(item);
        // setSpeed() changes only the player; the signal tells the owner about a choice made in
        // this menu, so that it can store it.
        connect(item, &QAction::triggered, this, [this, speed] {
            setSpeed(speed);
            Q_EMIT speedChosen(speed);
            refresh();
        });
    }
    // The rate can also change outside this menu, so the ticks are worked out each time it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const double current = m_controller ? m_controller->playbackRate() : 1.0;
        for (QAction* item : menu->actions())
            item->setChecked(qFuzzyCompare(item->data().toDouble(), current));
    });
    m_speed->setMenu(menu);

    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_veil = v.toDouble();
        update();
    });
    refresh();
    m_veil = m_veilTarget;
}

void ControlsOverlay::togglePlay()
{
    if (!m_controller)
        return;
    if (m_controller->playbackState() == QMediaPlayer::PlayingState)
        m_controller->pause();
    else
        m_controller->play();
    refresh();
}

void ControlsOverlay::setSpeed(double speed)
{
    if (m_controller)
        m_controller->setPlaybackRate(speed);
}

// Changing the label can change the button's width, so the button is resized and then placed again
// from the right edge. resizeEvent() never reads its argument, which is why null will do.
void ControlsOverlay::refresh()
{
    const bool playing = m_controller && m_controller->playbackState() == QMediaPlayer::PlayingState;
    m_speed->setText(video::speedLabel(m_controller ? m_controller->playbackRate() : 1.0));
    m_speed->adjustSize();
    m_play->setVisible(!playing);
    fadeTo(playing ? 0 : 1);
    resizeEvent(nullptr);
}

void ControlsOverlay::fadeTo(double target)
{
    // Compared with the target and not with m_veil, so a repeated refresh() doesn't restart a
    // running fade. The + 1 is there because qFuzzyCompare is of no use near 0.
    if (qFuzzyCompare(target + 1, m_veilTarget + 1))
        return;
    m_veilTarget = target;
    m_fade->stop();
    // Starts from the veil as it is now: a fade-out turned round at 0.4 climbs from 0.4 without a
    // jump.
    m_fade->setStartValue(m_veil);
    m_fade->setEndValue(target);
    m_fade->setDuration(target > m_veil ? kFadeInMs : kFadeOutMs);
    m_fade->start();
}

void ControlsOverlay::paintEvent(QPaintEvent*)
{
    if (m_veil <= 0)
        return;
    QPainter p(this);
    // The opacity multiplies the veil's own alpha, so halfway through a fade the alpha of 66 acts
    // as about 33.
    p.setOpacity(m_veil);
    p.fillRect(rect(), AppColors::black(kVeilAlpha));
}

void ControlsOverlay::resizeEvent(QResizeEvent*)
{
    // At most two thirds of the shorter side: a 300 by 120 overlay gives 80 if ui::dp(100) is
    // larger, and the button around it is 88.
    const int mark = qMin(ui::dp(kPlayMark), qMin(width(), height()) * 2 / 3);
    m_play->setIconSize(QSize(mark, mark));
    m_play->setFixedSize(mark + 8, mark + 8);
    m_play->move((width() - m_play->width()) / 2, (height() - m_play->height()) / 2);
    // The speed menu stays at the top right in either reading direction.
    m_speed->move(width() - m_speed->width() - ui::dp(8), ui::dp(8));
}

void ControlsOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts on release and only inside the overlay, so dragging off it before letting go cancels
    // the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        togglePlay();
}
