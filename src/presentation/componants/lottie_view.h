#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

namespace rlottie {
class Animation;
}

// Plays a Lottie animation from the resources (":/assets/json/<name>.json") in a loop, rendered at
// the widget's pixel size. Parsed animations are shared between views of the same file.
class LottieView : public QWidget
{
    Q_OBJECT
public:
    // `width` and `height` in design units; a negative height follows the animation's aspect ratio.
    explicit LottieView(const QString& resourcePath, double width = 150, double height = -1,
                        QWidget* parent = nullptr);
    ~LottieView() override;

    QString source() const { return m_path; }
    bool isValid() const { return bool(m_animation); }
    int totalFrames() const;
    double frameRate() const;
    int currentFrame() const { return m_frame; }
    bool isPlaying() const { return m_timer != 0; }
    // The frame as it was last drawn (tests, screenshots).
    QImage currentImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void render();
    void updateTimer();

    QString m_path;
    std::shared_ptr<rlottie::Animation> m_animation;
    QImage m_buffer;
    int m_frame = 0;
    int m_renderedFrame = -1;
    int m_timer = 0;
};
