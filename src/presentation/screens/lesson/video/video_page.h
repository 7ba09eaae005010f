#pragma once

#include <QWidget>

class AppBarWidget;
class VideoViewerWidget;

// The page a video block opens: black, with a black bar (white back arrow, the white title
// "درس فيديو") and the video's player in the middle.
class VideoPage : public QWidget
{
    Q_OBJECT
public:
    VideoPage(const QString& url, const QString& resumeKey, QWidget* parent = nullptr);

    AppBarWidget* appBar() const { return m_bar; }
    VideoViewerWidget* viewer() const { return m_viewer; }

private:
    AppBarWidget* m_bar = nullptr;
    VideoViewerWidget* m_viewer = nullptr;
};
