#include "presentation/componants/accessibility.h"

#include "presentation/shared/tap_handler.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {
const char* const kRole = "accessibleRole";
const char* const kSelected = "accessibleSelected";

// Presses and focus moves asked by a screen reader are those of a keyboard user, so the focus ring
// shows where the reader went.
void focusLikeTheKeyboard(QWidget* widget)
{
    if (widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::TabFocusReason);
}

void addSelection(QAccessible::State& state, const QWidget* widget, QAccessible::Role role)
{
    if (role == QAccessible::PageTab) {
        state.selectable = true;
        state.selected = widget->property(kSelected).toBool();
    }
}

// A widget made a control by TapHandler: announced with the handler's role, name and the texts
// it shows; pressed like a click. Its texts are its name and description, so it has no children
// of its own to read again.
class TapAccessible : public QAccessibleWidget
{
public:
    TapAccessible(QWidget* widget, TapHandler* handler)
        : QAccessibleWidget(widget, handler->role()), m_handler(handler)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (!m_handler)
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name:
            return m_handler->name();
        case QAccessible::Description:
            return m_handler->description();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (m_handler)
                m_handler->tap();
        } else if (action == setFocusAction()) {
            focusLikeTheKeyboard(widget());
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return { QStringLiteral("Space") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QPointer<TapHandler> m_handler;
};

// A button announced with another role than a push button's (a link, a tab); pressed at once, as
// a click would.
class RoleButtonAccessible : public QAccessibleWidget
{
public:
    RoleButtonAccessible(QAbstractButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) { }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString label = button()->text();
            return label.remove(QLatin1Char('&'));
        }
        // The tooltip of an icon button repeats its name; it is not read twice.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        addSelection(s, widget(), role());
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << (button()->isCheckable() && role() == QAccessible::CheckBox ? toggleAction()
                                                                                 : pressAction());
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else if (action == setFocusAction())
            focusLikeTheKeyboard(widget());
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return { QStringLiteral("Space") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A plain widget with a role of its own (a tab list, an alert).
class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        addSelection(s, widget(), role());
        return s;
    }
};

// A scroll area as a screen reader sees it: its viewport, then the containers of its visible scroll
// bars and its corner widget, as the toolkit's own description gives them. That one hands out the
// child at any index it is asked for without checking it, and a reader asks by the count it read a
// moment before: a scroll bar hidden in between (a page whose content just got shorter) made it
// read past its list and crash the client. Here every index is checked.
class ScrollAreaAccessible : public QAccessibleWidget
{
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area)
        : QAccessibleWidget(area, QAccessible::Client) { }

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList list = parts();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index))
                                                 : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QObject* object = child ? child->object() : nullptr;
        return object && object->isWidgetType() ? int(parts().indexOf(static_cast<QWidget*>(object))) : -1;
    }

private:
    QWidgetList parts() const
    {
        auto* area = static_cast<QAbstractScrollArea*>(widget());
        QWidgetList out;
        if (QWidget* viewport = area->viewport())
            out << viewport;
        for (QScrollBar* bar : { area->horizontalScrollBar(), area->verticalScrollBar() })
            if (bar && bar->isVisible() && bar->parentWidget())
                out << bar->parentWidget();
        if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
            out << corner;
        return out;
    }
};

// Enter presses the focused button as Space does. Stock buttons take only Space (a push button
// takes Enter only as a dialog's default), which leaves keyboard users guessing.
class EnterPressesButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button); push && (push->isDefault() || push->menu()))
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

QAccessibleInterface* clientControls(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (TapHandler* handler = TapHandler::of(widget))
        return new TapAccessible(widget, handler);
    const QVariant role = widget->property(kRole);
    if (!role.isValid()) {
        if (auto* area = qobject_cast<QScrollArea*>(widget))
            return new ScrollAreaAccessible(area);
        return nullptr;
    }
    const auto r = QAccessible::Role(role.toInt());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return new RoleButtonAccessible(button, r);
    return new RoleAccessible(widget, r);
}
} // namespace

namespace accessibility {

void install()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&clientControls);
    }
    static QPointer<QObject> enter;
    if (!enter && qApp) {
        enter = new EnterPressesButtons(qApp);
        qApp->installEventFilter(enter);
    }
}

void describeAnew(QWidget* widget)
{
    install();
    // Setting a name or a text sends an event that already made the widget's description (whether
    // a screen reader listens or not); it is dropped so that the next look builds the client's own.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    widget->setProperty(kRole, int(role));
    describeAnew(widget);
}

void setSelected(QWidget* widget, bool selected)
{
    if (widget->property(kSelected).toBool() == selected && widget->property(kSelected).isValid())
        return;
    widget->setProperty(kSelected, selected);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void announce(QWidget* widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace accessibility
