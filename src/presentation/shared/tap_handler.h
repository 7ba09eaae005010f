#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

// Turns a press and release on a widget (or on any child that leaves the mouse to it) into a tap.
// A drag that a scroller takes over never reaches the release here, so dragging a row of cards
// does not open a card.
class TapHandler : public QObject
{
    Q_OBJECT
public:
    // The handler is owned by `widget`; the widget also gets the pointing-hand cursor.
    static TapHandler* attach(QWidget* widget, std::function<void()> onTap);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapHandler(QWidget* widget, std::function<void()> onTap);
    std::function<void()> m_onTap;
    bool m_pressed = false;
    QPoint m_pressPos;
};
