#pragma once

#include <QScrollArea>

// A row that scrolls sideways: dragged with the mouse (as every scroll area of the client), moved by
// a horizontal wheel or by the wheel with Shift held. A plain vertical wheel is left to the page
// around it, so the page keeps scrolling under the pointer.
class HorizontalScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit HorizontalScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
