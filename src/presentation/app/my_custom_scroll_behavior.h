#pragma once

#include <QObject>

// Lets every scroll area of the application be dragged with the mouse, as with touch, pen and
// trackpad: installed once on the application, it grabs the drag gesture on each scroll area's
// viewport when the area is first shown. Text fields are left out: a drag inside one selects text.
class MyCustomScrollBehavior : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static void install();
    static void enableOn(class QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
