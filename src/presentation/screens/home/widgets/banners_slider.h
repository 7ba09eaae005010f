#pragma once

#include "domain/models/home/banner_model.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QVariantAnimation;

// The home carousel: one rounded page per banner (the picture, or a placeholder for a video), a
// text band over the bottom, page dots with more than one banner, and an automatic advance that
// starts only when the carousel had banners when it was created. The keyboard reaches it with Tab
// and turns its pages with the arrow keys; a screen reader reads the banner in view.
class BannersSlider : public QWidget
{
    Q_OBJECT
public:
    explicit BannersSlider(std::vector<BannerModel> banners, QWidget* parent = nullptr);

    void setBanners(std::vector<BannerModel> banners);
    const std::vector<BannerModel>& banners() const { return m_banners; }

    int currentIndex() const { return m_current; }
    int pageCount() const { return int(m_banners.size()); }
    // Shows a page; the change slides over 300 ms when animated.
    void animateToPage(int index);
    void jumpToPage(int index);
    QWidget* pageAt(int index) const;
    QWidget* dots() const { return m_dots; }
    bool autoAdvancing() const { return m_autoAdvance; }

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildPages();
    void placePages();
    void setCurrent(int index);
    void scheduleAdvance(int ms);
    void advance();
    void onTap(int index);
    int direction() const;
    void describeCurrent();

    std::vector<BannerModel> m_banners;
    std::vector<QPointer<QWidget>> m_pages;
    QWidget* m_viewport = nullptr;
    QWidget* m_dots = nullptr;
    QVariantAnimation* m_slide = nullptr;
    // The shown position in pages: 1.5 is halfway between the second and third page.
    double m_position = 0;
    int m_current = 0;
    bool m_autoAdvance = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    double m_pressPosition = 0;
};
