#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QWidget>

class CircularProgressIndicator;

// The video block of a lesson: a black card with the block's thumbnail (or a still taken from the
// video, or the logo when none can be taken) and a play mark; pressing it opens the video page.
class VideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VideoWidget(const LessonContent& block, QString resumeKey = {}, QWidget* parent = nullptr);

    QString address() const { return m_address; }
    // Opens the video page.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_address;
    QString m_resumeKey;
};

// A still picture of a video, taken from its first frame; the logo when no frame arrives within
// the time given, and a progress ring while it is being made. Decorative: screen readers skip it.
class VideoStill : public QWidget
{
    Q_OBJECT
public:
    enum class State { loading, taken, failed };
    static constexpr int timeoutMs = 15000;

    explicit VideoStill(const QString& url, QWidget* parent = nullptr);
    ~VideoStill() override;

    State state() const { return m_state; }
    QImage image() const { return m_image; }

Q_SIGNALS:
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish(State state, const QImage& image = {});

    State m_state = State::loading;
    QImage m_image;
    QPointer<QMediaPlayer> m_player;
    CircularProgressIndicator* m_progress = nullptr;
};
