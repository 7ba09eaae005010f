#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <functional>

class ControlsOverlay;
class CustomText;
class DefaultButton;
class QStackedLayout;
class VideoErrorWidget;
class VideoProgressBar;
class VideoSurface;

// The desktop media player of a video address: loading (at most 30 seconds on the client's clock),
// then the picture with its controls and progress bar, or the error panel with a retry that
// releases the player and makes a new one. The video waits, paused, for the user.
//
// Beyond the controls on the picture: the keyboard (Space plays or pauses, the arrows seek 5 s and
// change the volume, M mutes, F toggles full screen and Esc leaves it, < and > change the speed),
// the speed last chosen anywhere, and, for a lesson block (`resumeKey`), the place it was left.
class VideoPlayerWinWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Display { loading, ready, error };

    // How long the player may take to open a video.
    static constexpr int timeoutMs = 30000;
    static constexpr qint64 seekStepMs = 5000;

    explicit VideoPlayerWinWidget(QString url, QString resumeKey = {}, QWidget* parent = nullptr);
    ~VideoPlayerWinWidget() override;

    QString url() const { return m_url; }
    // The player of the current initialisation; nothing before the first one and after release.
    QMediaPlayer* controller() const { return m_controller; }
    QAudioOutput* audioOutput() const { return m_audio; }
    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError; }
    QString errorMessage() const { return m_errorMessage; }
    Display display() const;
    // How many players this view has made (each initialisation makes one).
    int initialisations() const { return m_initialisations; }

    ControlsOverlay* overlay() const { return m_overlay; }
    VideoErrorWidget* errorWidget() const { return m_error; }
    VideoProgressBar* progressBar() const { return m_progress; }
    QWidget* stage() const { return m_stage; }
    // The row offering to start over after the video continued where it was left.
    QWidget* resumeRow() const { return m_resumeRow; }
    qint64 resumedFrom() const { return m_resumedFrom; }
    // Whether a picture has been drawn since the last initialisation.
    bool hasFrame() const;

    void retry();
    void startOver();
    void toggleFullScreen();
    bool isFullScreenShown() const { return m_fullScreenHost != nullptr; }
    // The place shown: where the player is, or where it will start when it cannot seek yet.
    qint64 position() const;
    void seekTo(qint64 ms);
    void seekBy(qint64 ms);
    void changeVolume(double step);
    void toggleMute();
    void stepSpeed(int direction);
    void setSpeed(double speed);

    // The keyboard shortcuts, as the tooltip lists them.
    static QString shortcutsText();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void displayChanged();
    void firstFrameShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void initialise();
    void fail(const QString& errorText);
    void becomeReady();
    void release();
    void rememberPosition();
    void applyPendingSeek();
    void placeOnPicture();
    // A holder that keeps `child` (250 high) in the middle of the player's height.
    QWidget* centred(QWidget* child);
    void rebuild();
    void leaveFullScreen();
    QWidget* restoreStage();

    QString m_url;
    QString m_resumeKey;
    QPointer<QMediaPlayer> m_controller;
    QPointer<QAudioOutput> m_audio;
    QPointer<QVideoSink> m_sink;
    bool m_isLoading = true;
    bool m_hasError = false;
    QString m_errorMessage;
    int m_generation = 0;
    int m_initialisations = 0;
    qint64 m_resumedFrom = 0;
    // A place asked for before the player could seek (the GStreamer back-end seeks only once it
    // has played): applied as soon as it can.
    qint64 m_pendingSeek = -1;

    QStackedLayout* m_pages = nullptr;
    QWidget* m_loading = nullptr;
    VideoErrorWidget* m_error = nullptr;
    QWidget* m_ready = nullptr;
    QWidget* m_stage = nullptr;
    VideoSurface* m_surface = nullptr;
    ControlsOverlay* m_overlay = nullptr;
    VideoProgressBar* m_progress = nullptr;
    QWidget* m_resumeRow = nullptr;
    CustomText* m_resumeText = nullptr;
    QWidget* m_fullScreenHost = nullptr;
    QTimer* m_saveTimer = nullptr;
};

// The picture of the player: the last frame, scaled to fit and centred on black.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);
    void setFrame(const QVideoFrame& frame);
    void clear();
    bool hasFrame() const { return m_frame.isValid(); }
    // The width over the height of the picture (16:9 before the first frame).
    double aspectRatio() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoFrame m_frame;
};

// The progress bar under the video: how much has played, laid out in the reading direction;
// clicking or dragging seeks.
class VideoProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit VideoProgressBar(QWidget* parent = nullptr);
    void setPlayer(QMediaPlayer* player);
    // Where the bar reads the place shown and sends a seek.
    void setPosition(std::function<qint64()> position, std::function<void(qint64)> seek);
    QSize sizeHint() const override;
    double fractionAt(int x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void seekTo(int x);
    qint64 shownPosition() const;
    QPointer<QMediaPlayer> m_player;
    std::function<qint64()> m_position;
    std::function<void(qint64)> m_seek;
};
