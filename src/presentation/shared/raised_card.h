#pragma once

#include <QWidget>

class QPainter;

// A white card with rounded corners and a soft shadow under it, drawn inside the widget's rect
// with room for the shadow; content goes in the layout the subclass sets (keep the margins at
// least RaisedCard::shadowUnits so the shadow shows).
class RaisedCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr double shadowUnits = 3;

    explicit RaisedCard(double radiusUnits, QWidget* parent = nullptr);

    // Paints a raised card (shadow, white fill, optional thin border) into `outer`.
    static void paint(QPainter& painter, const QRectF& outer, double radiusUnits,
                      const QColor& border = QColor());

    void setBorderColor(const QColor& color)
    {
        m_border = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QColor m_border;
};
