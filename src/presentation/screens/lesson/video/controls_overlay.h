#pragma once

#include <QMediaPlayer>
#include <QPointer>
#include <QWidget>

class QToolButton;
class QVariantAnimation;

// The controls laid over a playing video: while it is paused a veil with a large play mark (fading
// in over 50 ms and out over 200 ms), a tap anywhere to play or pause, and at the top right the
// playback speed menu. It redraws on its own taps and when the player around it redraws; it does
// not follow the player by itself.
class ControlsOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ControlsOverlay(QMediaPlayer* controller, QWidget* parent = nullptr);

    // Plays a paused video, pauses a playing one, and redraws.
    void togglePlay();
    // Reads the player again: the veil and the speed shown.
    void refresh();
    void setSpeed(double speed);

    bool veilShown() const { return m_veilTarget > 0; }
    double veilOpacity() const { return m_veil; }
    QToolButton* speedButton() const { return m_speed; }
    QToolButton* playButton() const { return m_play; }

Q_SIGNALS:
    void speedChosen(double speed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fadeTo(double target);

    QPointer<QMediaPlayer> m_controller;
    QToolButton* m_speed = nullptr;
    QToolButton* m_play = nullptr;
    QVariantAnimation* m_fade = nullptr;
    double m_veil = 1;
    double m_veilTarget = 1;
};
