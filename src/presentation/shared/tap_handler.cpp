/*
 * Makes a plain widget pressable by watching its events from a child object. attach() builds the
 * handler, whose constructor prepares cursor, focus and ring and installs the filter; of() later
 * finds it again among the widget's children. Mouse and keyboard both end in tap(), while name()
 * and description() work out the spoken texts at the time of the call, from the options or from
 * the labels inside.
 */
#include "presentation/shared/tap_handler.h"

#include "presentation/componants/accessibility.h"
#include "presentation/componants/focus_ring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

TapHandler* TapHandler::attach(QWidget* widget, std::function<void()> onTap, Options options)
{
    return new TapHandler(widget, std::move(onTap), std::move(options));
}

TapHandler* TapHandler::of(const QObject* widget)
{
    // Direct children only, so that the handler of a nested widget is not taken for this one's.
    return widget ? widget->findChild<TapHandler*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TapHandler::TapHandler(QWidget* widget, std::function<void()> onTap, Options options)
    : QObject(widget), m_widget(widget), m_onTap(std::move(onTap)), m_options(std::move(options))
{
    widget->setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click does not take the focus from where the user was typing.
    widget->setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(widget, m_options.ringRadius);
    widget->installEventFilter(this);
    accessibility::describeAnew(widget);
}

void TapHandler::tap()
{
    // The filter sees events before the widget can refuse them for being disabled, so the check
    // has to be here.
    if (m_onTap && m_widget->isEnabled())
        m_onTap();
}

QStringList TapHandler::shownTexts() const
{
    QStringList texts;
    for (QLabel* label : m_widget->findChildren<QLabel*>()) {
        const QString text = label->text().simplified();
        // isHidden() is about the label itself, so texts also count while the parent is not on
        // screen yet.
        if (!text.isEmpty() && !label->isHidden())
            texts << text;
    }
    return texts;
}

QString TapHandler::name() const
{
    if (!m_options.name.isEmpty())
        return m_options.name;
    if (!m_widget->accessibleName().isEmpty())
        return m_widget->accessibleName();
    const QStringList texts = shownTexts();
    return texts.isEmpty() ? QString() : texts.first();
}

QString TapHandler::description() const
{
    if (!m_options.description.isEmpty())
        return m_options.description;
    // Texts already said in the name are not said again.
    const QString said = name();
    QStringList texts = shownTexts();
    // This is a substring match: with the name "Course 12", a label that shows only "12" is left
    // out too.
    texts.removeIf([&](const QString& text) { return said.contains(text); });
    return texts.join(QStringLiteral("، "));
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
        // With a drag distance of 10 pixels the limit is 20: a release 12 across and 8 down still
        // taps, 13 across and 8 down does not.
        const bool moved = (me->globalPosition().toPoint() - m_pressPos).manhattanLength()
            > QApplication::startDragDistance() * 2;
        if (widget->rect().contains(local) && !moved)
            tap();
        return true;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        // Enter on the numeric keypad carries KeypadModifier, so that one is ignored; Ctrl+Enter
        // and the like pass on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select)
            && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Repeats of a held key are swallowed without a tap, so holding it presses once.
            if (!ke->isAutoRepeat())
                tap();
            return true;
        }
        break;
    }
    case QEvent::Hide:
        // A press cut short by hiding is forgotten, or a later release could tap.
        m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
