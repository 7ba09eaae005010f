#pragma once

#include "domain/models/courses/course.h"

#include <QPoint>
#include <QWidget>

class CircleIconButton;
class NetworkImagesWidgets;
class QStackedLayout;
class VideoPlayerWinWidget;

// The course's cover: a band 250 high holding pages in the 16:9 proportion, the cover picture first
// and then, when the course has one, its promotional video. The pages change by the arrows at the
// sides, the Left and Right keys, or a sideways drag; they never change by themselves and never
// wrap around. The video's player is made the first time its page shows, and pauses when the
// picture shows again.
class CoverWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr double bandHeight = 250;

    explicit CoverWidget(const Course& course, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const;
    // Moves to the page, when there is one; nothing happens past either end.
    void showPage(int index);
    NetworkImagesWidgets* picture() const { return m_picture; }
    // The video's player once its page has shown; nothing before and without a video.
    VideoPlayerWinWidget* player() const { return m_player; }
    CircleIconButton* nextButton() const { return m_next; }
    CircleIconButton* previousButton() const { return m_previous; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeArrows();
    void updateArrows();

    QString m_videoUrl;
    QStackedLayout* m_pages = nullptr;
    NetworkImagesWidgets* m_picture = nullptr;
    QWidget* m_videoPage = nullptr;
    VideoPlayerWinWidget* m_player = nullptr;
    CircleIconButton* m_previous = nullptr;
    CircleIconButton* m_next = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};
