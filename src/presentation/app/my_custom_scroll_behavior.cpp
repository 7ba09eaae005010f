#include "presentation/app/my_custom_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>

namespace {
// Text a user can edit: a drag inside it selects text, as in any editor.
bool isTextInput(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    return false;
}

// The widget of a text input that receives the mouse (a multi-line editor's viewport).
QWidget* mouseTarget(QWidget* input)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(input))
        return area->viewport();
    return input;
}

// Keeps the drag scroller of `viewport` away from the text input: the input takes that scroller's
// gesture itself, and with no scroller of its own the gesture does nothing there, so the input's
// drags reach it untouched (the gesture manager hands a gesture to the nearest widget that grabbed
// it, and a drag starting inside the input never gets to the scroll area beneath).
void shieldFrom(QWidget* viewport, QWidget* input)
{
    const Qt::GestureType type = QScroller::grabbedGesture(viewport);
    if (type != Qt::GestureType(0))
        mouseTarget(input)->grabGesture(type);
}
} // namespace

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
    // A text field that scrolls its own lines is dragged to select, never to scroll.
    if (isTextInput(area))
        return;
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // Keep short presses as clicks: scrolling starts only after a real drag.
    props.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.3);
    props.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.1);
    scroller->setScrollerProperties(props);
    // Text fields already inside the area (children are shown before the area itself).
    const auto children = area->viewport()->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (isTextInput(child))
            shieldFrom(area->viewport(), child);
}

bool MyCustomScrollBehavior::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            enableOn(area);
        // A text field shown later inside an area that scrolls by dragging.
        if (isTextInput(widget))
            for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
                if (QScroller::hasScroller(p))
                    shieldFrom(p, widget);
    }
    return QObject::eventFilter(watched, event);
}
