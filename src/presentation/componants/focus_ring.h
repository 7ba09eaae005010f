#pragma once

#include <QFocusFrame>

class QPainter;

// The mark of the control that holds the keyboard focus: a ring in the theme's focus colours laid
// over the control and following its shape. It shows when the focus came from the keyboard (Tab,
// Shift+Tab, a shortcut, a screen reader) and never after a click, so pointer users see no change;
// a focus given back (a page closed above the control) keeps the mark it had. Being a focus frame,
// screen readers pass over it.
class FocusRing : public QFocusFrame
{
    Q_OBJECT
public:
    // The radius that draws a circle (or an ellipse) instead of a rounded rectangle.
    static constexpr double circle = -1;

    // Gives `control` its ring, with corners of `radiusUnits` design units; the control owns it.
    // A second call only changes the shape.
    static FocusRing* attach(QWidget* control, double radiusUnits = 8);
    static FocusRing* of(const QWidget* control);

    // Whether a focus that arrives for `reason` is marked: yes when the keyboard moved it, no when
    // the pointer did, as before when it comes back (a page closed above, the window activated).
    static bool marksFocus(Qt::FocusReason reason, bool markedBefore);
    // Paints the ring into `rect`; list delegates use it for the focused row.
    static void paint(QPainter& painter, const QRectF& rect, double radiusUnits);

    // Whether the control's focus is marked (kept after the focus leaves).
    bool keyboardFocus() const { return m_keyboard; }
    void setRadius(double radiusUnits);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing(QWidget* control, double radiusUnits);
    void follow();

    QWidget* m_control;
    double m_radius;
    bool m_keyboard = false;
};
