#include "presentation/app/my_custom_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScroller>
#include <QScrollerProperties>

void MyCustomScrollBehavior::install()
{
    static MyCustomScrollBehavior* filter = nullptr;
    if (filter)
        return;
    filter = new MyCustomScrollBehavior(qApp);
    qApp->installEventFilter(filter);
}

void MyCustomScrollBehavior::enableOn(QAbstractScrollArea* area)
{
    if (!area || area->property("academy.dragScroll").toBool())
        return;
    area->setProperty("academy.dragScroll", true);
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // Keep short presses as clicks: scrolling starts only after a real drag.
    props.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.3);
    props.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(props);
}

bool MyCustomScrollBehavior::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* area = qobject_cast<QAbstractScrollArea*>(watched))
            enableOn(area);
    return QObject::eventFilter(watched, event);
}
