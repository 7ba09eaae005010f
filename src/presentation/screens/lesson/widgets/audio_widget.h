#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QMediaPlayer>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class CircularProgressIndicator;
class CustomText;
class IconButton;
class QAudioOutput;
class QMenu;

// The volume control of the audio block's menu: a slider from 0 to 1 in five steps, standing
// upright with its minimum at the bottom. Each move keeps the value and passes it to the action.
class VolumSlider : public QWidget
{
    Q_OBJECT
public:
    VolumSlider(double volume, std::function<void(double)> onChanged, QWidget* parent = nullptr);

    double value() const { return m_value; }
    QSlider* slider() const { return m_slider; }

private:
    QSlider* m_slider;
    double m_value;
    std::function<void(double)> m_onChanged;
};

// The seek bar of the audio block: a press anywhere on the track moves there at once.
class SeekBar : public QSlider
{
    Q_OBJECT
public:
    explicit SeekBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// An audio block of a lesson: a card with a seek bar laid out right to left and its two times, the
// speed label, play or pause, replay once the end is reached and the volume menu; a progress ring
// while the audio loads, and an error row with a retry when it cannot be played. It continues where
// the block was left (with a way to start over) at the last chosen speed, and is driven from the
// keyboard while the focus is inside it (see the card's tooltip).
class AudioWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { loading, ready, failed };

    // `memoryKey` names the block for where it was left (PlaybackMemory::blockKey); empty: nothing
    // is remembered.
    AudioWidget(const LessonContent& block, QString memoryKey, QWidget* parent = nullptr);
    ~AudioWidget() override;

    // The loading time after which a source that never answers counts as failed.
    static constexpr int loadTimeoutMs = 30000;
    // What the arrow keys move: the position by 5 s, the volume by a step of the slider.
    static constexpr qint64 seekStepMs = 5000;
    static constexpr double volumeStep = 0.2;

    static QString shortcutsText();

    Shown shown() const;
    QUrl source() const { return m_source; }
    double speed() const { return m_speed; }
    double volume() const { return m_volume; }
    std::optional<qint64> duration() const { return m_duration; }
    QString volumeIconName() const;

    QMediaPlayer* player() const { return m_player; }
    SeekBar* seekBar() const { return m_seek; }
    CustomText* positionLabel() const { return m_positionLabel; }
    CustomText* durationLabel() const { return m_durationLabel; }
    QToolButton* speedButton() const { return m_speedButton; }
    IconButton* playButton() const { return m_playButton; }
    IconButton* pauseButton() const { return m_pauseButton; }
    IconButton* replayButton() const { return m_replayButton; }
    IconButton* volumeButton() const { return m_volumeButton; }
    IconButton* retryButton() const { return m_retryButton; }
    QToolButton* startOverButton() const { return m_startOver; }
    QWidget* errorRow() const { return m_errorRow; }
    QMenu* volumeMenu() const { return m_volumeMenu; }
    // The slider of the open volume menu, or nullptr while it is closed.
    VolumSlider* volumSlider() const;

    // What the controls do (a click, Enter or Space, a screen reader's press, a key).
    void cycleSpeed();
    void setSpeed(double speed);
    void setVolume(double volume);
    void toggleMute();
    void seekBy(qint64 deltaMs);
    void replay();
    void startOver();
    void retry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUp();
    void loaded();
    void fail(const QString& why);
    void redraw();
    void onPosition(qint64 position);
    void rememberPosition();
    bool handleKey(QKeyEvent* event);

    QString m_key;
    QUrl m_source;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    double m_speed = 1;
    double m_volume = 1;
    double m_volumeBeforeMute = 1;
    std::optional<qint64> m_duration;
    qint64 m_position = 0;
    qint64 m_savedPosition = -1;
    int m_generation = 0;

    CircularProgressIndicator* m_progress;
    QWidget* m_controls;
    SeekBar* m_seek;
    CustomText* m_positionLabel;
    CustomText* m_durationLabel;
    QToolButton* m_speedButton;
    IconButton* m_playButton;
    IconButton* m_pauseButton;
    IconButton* m_replayButton;
    IconButton* m_volumeButton;
    QMenu* m_volumeMenu;
    QToolButton* m_startOver;
    QWidget* m_errorRow;
    IconButton* m_retryButton;
};
