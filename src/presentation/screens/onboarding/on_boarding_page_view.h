#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVariantAnimation;

// A horizontal page view for the introduction: pages side by side, dragged with the mouse (or
// swiped with a horizontal wheel), snapping to a page, bouncing back at both ends. Pages are laid
// out against the reading direction: on a right-to-left page the next one lies to the right.
// Its height is a fraction of the window's.
class OnBoardingPageView : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingPageView(double windowHeightFraction = 0.5, QWidget* parent = nullptr);

    void addPage(QWidget* page);
    int count() const { return int(m_pages.size()); }
    QWidget* page(int index) const;
    // The page the view shows or is moving to.
    int currentIndex() const { return m_current; }
    // The scroll position in pages (fractional while dragging or animating).
    double position() const { return m_position; }
    bool isAnimating() const;

    // Moves to `index` over `durationMs` with the fast-linear-to-slow-ease-in curve.
    void animateToPage(int index, int durationMs = 750);
    void jumpToPage(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // +1 when the next page lies to the right, -1 when it lies to the left.
    int direction() const;
    void setPosition(double position);
    void setCurrent(int index);
    void animateTo(double target, int durationMs, bool settle);
    void layoutPages();

    std::vector<QWidget*> m_pages;
    double m_position = 0;
    int m_current = 0;
    double m_fraction;
    QPointer<QWidget> m_window;
    QVariantAnimation* m_animation;

    bool m_dragging = false;
    double m_pressX = 0;
    double m_pressPosition = 0;
    double m_lastX = 0;
    double m_velocity = 0; // pages per second, in the direction of increasing position
    QElapsedTimer m_moveTimer;
};
