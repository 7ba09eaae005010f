#include "presentation/shared/tap_handler.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TapHandler* TapHandler::attach(QWidget* widget, std::function<void()> onTap)
{
    return new TapHandler(widget, std::move(onTap));
}

TapHandler::TapHandler(QWidget* widget, std::function<void()> onTap)
    : QObject(widget), m_onTap(std::move(onTap))
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->installEventFilter(this);
}

bool TapHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPos = me->globalPosition().toPoint();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        const QPoint local = widget->mapFromGlobal(me->globalPosition().toPoint());
        const bool moved = (me->globalPosition().toPoint() - m_pressPos).manhattanLength()
            > QApplication::startDragDistance() * 2;
        if (widget->rect().contains(local) && !moved && m_onTap)
            m_onTap();
        return true;
    }
    case QEvent::Hide:
        m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
