/*
 * Gives a painted list the behaviour of real widgets: rows that open by pointer or key, actions
 * inside rows, and accessibility objects for the list, its rows and their actions. Key, press,
 * release and double-click events go to the delegate first and reach the base view only when it
 * declines them. Accessible objects are made on demand, kept by id in m_rows and in each row's
 * m_actions, and dropped when the model's rows change. m_keyboardFocus remembers whether the focus
 * should be marked as coming from the keyboard.
 */
#include "presentation/componants/item_list_view.h"

#include "presentation/componants/focus_ring.h"
#include "presentation/componants/list_item_delegate.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

// Null when the view is gone or the row has another kind of delegate; callers then treat the row
// as one without actions.
ListItemDelegate* rowDelegate(const ItemListView* view, const QModelIndex& index)
{
    return view ? qobject_cast<ListItemDelegate*>(view->itemDelegateForIndex(index)) : nullptr;
}

// The state of a part of `view` painted in `area` of its viewport.
QAccessible::State shownState(const ItemListView* view, const QRect& area, bool focused)
{
    QAccessible::State s;
    s.focusable = view->focusPolicy() != Qt::NoFocus;
    s.focused = focused;
    // A hidden list makes its parts invisible, while a part scrolled out of a visible list is only
    // offscreen. The area is in viewport coordinates, as visualRect gives it.
    if (!view->isVisible())
        s.invisible = true;
    else if (!view->viewport()->rect().intersects(area))
        s.offscreen = true;
    return s;
}

class ListRowAccessible;

// What a screen reader sees of a part that a list paints for one of its rows (the row itself, an
// action inside it): no object of its own, the list's window, read-only texts, and the press and
// focus actions the list allows.
class PaintedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PaintedPartAccessible(ItemListView* view, const QModelIndex& index) : m_view(view), m_index(index) { }

    QObject* object() const override { return nullptr; }
    // The handle is null until the top-level widget has a native window.
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    void setText(QAccessible::Text, const QString&) override { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed before the pointer turns into void*: with two base classes the action
        // part lies at an address of its own, and the adjustment would otherwise be lost.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // An invalid part or a disabled list offers no actions; the doAction overrides test the
        // same conditions before they act.
        if (isValid() && m_view->isEnabled()) {
            if (pressable())
                names << pressAction();
            if (m_view->focusPolicy() != Qt::NoFocus)
                names << setFocusAction();
        }
        return names;
    }

protected:
    // Whether the part offers the press action (the list may leave its rows without one).
    virtual bool pressable() const { return true; }

    // Either can go before the interface does: the view may be deleted and the row removed. The
    // guarded pointer and the persistent index then turn null or invalid, which isValid() reports.
    QPointer<ItemListView> m_view;
    QPersistentModelIndex m_index;
};

// An action that a ListItemDelegate paints inside a row, as a button inside the row's list item.
class RowActionAccessible : public PaintedPartAccessible
{
public:
    RowActionAccessible(ItemListView* view, const QModelIndex& index, const QString& key)
        : PaintedPartAccessible(view, index), m_key(key)
    { }

    // Looks the action up by key on each call instead of keeping it, so name, area and shortcut
    // are those the delegate gives now. Once the delegate stops offering the key the result is
    // empty and this interface counts as invalid.
    std::optional<ListItemDelegate::Action> action() const
    {
        if (!m_view || !m_index.isValid())
            return std::nullopt;
        if (ListItemDelegate* delegate = rowDelegate(m_view, m_index))
            for (const ListItemDelegate::Action& a : delegate->actionsIn(m_view, m_index))
                if (a.key == m_key)
                    return a;
        return std::nullopt;
    }

    bool isValid() const override { return action().has_value(); }
    QAccessibleInterface* parent() const override
    {
        // Asking the view yields the same row object that the list hands out as its child, which
        // the comparison in ListRowAccessible::indexOfChild depends on.
        return m_view && m_index.isValid() ? m_view->rowInterface(m_index.row()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    // Named by what it does; its description is the name of its row, so that the same button met
    // on row after row says which one it acts on ("حذف الإشعار", then the notification's title).
    QString text(QAccessible::Text t) const override
    {
        const auto a = action();
        if (!a)
            return {};
        switch (t) {
        case QAccessible::Name:
            return a->name;
        case QAccessible::Description: {
            QAccessibleInterface* row = parent();
            return row ? row->text(QAccessible::Name) : QString();
        }
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const auto a = action();
        // Action areas are relative to the viewport, while accessibility works in screen
        // coordinates: with the viewport at (100, 200), an area at (10, 5) is reported at (110,
        // 205).
        return a ? a->area.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0))) : QRect();
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const auto a = action();
        if (!a) {
            s.invalid = true;
            return s;
        }
        // The action has the focus only if the list has it, its row is current and the delegate
        // names this key as the focused part. The delegate cannot be null here, since action()
        // found the action through it.
        return shownState(m_view, a->area,
                          m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index)
                              && rowDelegate(m_view, m_index)->focusedPart(m_view, m_index) == m_key);
    }

    void doAction(const QString& name) override
    {
        // isValid() finds the action through the view, the index and the delegate, so the code
        // below can use all three without further checks.
        if (!isValid() || !m_view->isEnabled())
            return;
        ListItemDelegate* delegate = rowDelegate(m_view, m_index);
        if (name == pressAction()) {
            delegate->press(m_index, m_key);
        } else if (name == setFocusAction()) {
            m_view->setCurrentIndex(m_index);
            delegate->setFocusedPart(m_index, m_key);
            m_view->scrollTo(m_index);
            // The Tab reason makes focusInEvent mark the focus as the keyboard's. A list that
            // already has the focus gets no such event, so the update below is what repaints the
            // newly focused part.
            m_view->setFocus(Qt::TabFocusReason);
            m_view->viewport()->update();
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        // A key is reported for the press action only, and a shortcut of 0 means that there is
        // none.
        const auto a = action();
        if (name != pressAction() || !a || a->shortcut == 0)
            return {};
        return { QKeySequence(a->shortcut).toString() };
    }

    const QString& key() const { return m_key; }

private:
    QString m_key;
};

// One row of an ItemListView as a screen reader sees it.
class ListRowAccessible : public PaintedPartAccessible
{
public:
    ListRowAccessible(ItemListView* view, const QModelIndex& index) : PaintedPartAccessible(view, index) { }
    ~ListRowAccessible() override
    {
        // The row is responsible for the buttons it registered, so dropping a row releases them as
        // well.
        for (const QAccessible::Id id : std::as_const(m_actions))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }

    // The keys of the row's actions, in reading order.
    QStringList actionKeys() const
    {
        QStringList keys;
        // The result is empty for an invalid row or one without a ListItemDelegate. Child numbers
        // are positions in this list, so childCount, child and indexOfChild all have to go through
        // it.
        if (ListItemDelegate* delegate = isValid() ? rowDelegate(m_view, m_index) : nullptr)
            for (const ListItemDelegate::Action& a : delegate->actionsIn(m_view, m_index))
                keys << a.key;
        return keys;
    }
    int childCount() const override { return int(actionKeys().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QStringList keys = actionKeys();
        if (index < 0 || index >= keys.size())
            return nullptr;
        const QString& key = keys.at(index);
        // Buttons are cached by key and not by number, so one keeps its interface when another
        // action appears before it. value() gives 0 for a key not met yet, and the button is then
        // made.
        if (const QAccessible::Id id = m_actions.value(key))
            return QAccessible::accessibleInterface(id);
        auto* iface = new RowActionAccessible(m_view, m_index, key);
        // Registration hands the interface to Qt's accessibility cache; from here on it is freed
        // through its id, never with delete.
        m_actions.insert(key, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* action = dynamic_cast<const RowActionAccessible*>(child);
        // The parent test keeps rows apart: a button of another row gets -1 even when its key is
        // the same as one in this row.
        return action && action->parent() == this ? int(actionKeys().indexOf(action->key())) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point is in screen coordinates, like the children's rectangles. A point on the row
        // but beside its buttons gives null.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* inner = child(i); inner && inner->rect().contains(x, y))
                return inner;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* inner = child(i); inner && inner->state().focused)
                return inner;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // The accessible text wins; a model that does not supply one has its display text read
            // out instead.
            const QString text = m_index.data(Qt::AccessibleTextRole).toString();
            return text.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : text;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect r = m_view->visualRect(m_index);
        r.translate(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
        return r;
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // The row reports the focus even while an action inside it holds the keyboard;
        // focusChild() tells which action that is.
        return shownState(m_view, m_view->visualRect(m_index),
                          m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index));
    }

    void doAction(const QString& action) override
    {
        if (!isValid() || !m_view->isEnabled())
            return;
        if (action == pressAction()) {
            // A press from a screen reader takes the same way as a click or Return and ends in the
            // itemActivated signal.
            m_view->activate(m_index);
        } else if (action == setFocusAction()) {
            m_view->setCurrentIndex(m_index);
            m_view->scrollTo(m_index);
            m_view->setFocus(Qt::TabFocusReason);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        // Return is one of the keys with which keyPressEvent opens the current row.
        if (action == pressAction())
            return { QStringLiteral("Return") };
        return {};
    }

    const ItemListView* view() const { return m_view; }
    int row() const { return m_index.row(); }

protected:
    // A row is pressed only in a list that opens its rows.
    bool pressable() const override { return m_view->activatesItems(); }

private:
    // The buttons of the row's actions, by key, made when first asked for.
    mutable QHash<QString, QAccessible::Id> m_actions;
};

// The list itself: its rows are its children, in order.
class ItemListAccessible : public QAccessibleWidget
{
public:
    explicit ItemListAccessible(ItemListView* view) : QAccessibleWidget(view, QAccessible::List) { }

    // The cast holds because the constructor accepts nothing but an ItemListView.
    ItemListView* view() const { return static_cast<ItemListView*>(widget()); }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    // A number outside the rows comes back as null, since rowInterface checks the range.
    QAccessibleInterface* child(int index) const override { return view()->rowInterface(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const ListRowAccessible*>(child);
        return row && row->view() == view() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // indexAt expects viewport coordinates, so the screen point is mapped first. A point where
        // no row lies gives an invalid index and hence null.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? view()->rowInterface(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // The current row, or the action inside it that holds the keyboard.
        const QModelIndex current = view()->currentIndex();
        QAccessibleInterface* row
            = view()->hasFocus() && current.isValid() ? view()->rowInterface(current.row()) : nullptr;
        QAccessibleInterface* inner = row ? row->focusChild() : nullptr;
        return inner ? inner : row;
    }
};

// Qt offers objects of many kinds to its factories; null declines an object and leaves it to the
// others. Subclasses of ItemListView are accepted too.
QAccessibleInterface* itemLists(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<ItemListView*>(object))
        return new ItemListAccessible(view);
    return nullptr;
}
} // namespace

ItemListView::ItemListView(QWidget* parent) : QListView(parent)
{
    // A factory serves the whole process, so the first list installs it for those that follow.
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        factoryInstalled = true;
        QAccessible::installFactory(&itemLists);
    }
    setFocusPolicy(Qt::TabFocus);
    // The base view reports a click on a row through clicked, which joins the pointer to the same
    // activate() that the keyboard and screen readers use.
    connect(this, &QAbstractItemView::clicked, this, &ItemListView::activate);
}

ItemListView::~ItemListView()
{
    // The row interfaces have no QObject whose destruction Qt could notice, so the list has to
    // release them itself.
    dropRowInterfaces();
}

void ItemListView::setModel(QAbstractItemModel* model)
{
    // The old model may live on after the switch, and its later changes must not drop the rows
    // cached for the new one.
    for (const auto& c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    // The cached rows hold persistent indexes into the old model, so they go before it is
    // replaced.
    dropRowInterfaces();
    QListView::setModel(model);
    if (!model)
        return;
    // Row descriptions hold their row: any change of the rows makes them anew.
    m_modelConnections
        << connect(model, &QAbstractItemModel::rowsInserted, this, &ItemListView::dropRowInterfaces)
        << connect(model, &QAbstractItemModel::rowsRemoved, this, &ItemListView::dropRowInterfaces)
        << connect(model, &QAbstractItemModel::rowsMoved, this, &ItemListView::dropRowInterfaces)
        << connect(model, &QAbstractItemModel::modelReset, this, &ItemListView::dropRowInterfaces)
        << connect(model, &QAbstractItemModel::layoutChanged, this, &ItemListView::dropRowInterfaces);
}

bool ItemListView::activatesItems() const
{
    // A list opens its rows exactly when something is connected to itemActivated. Rows offer the
    // press action to screen readers on this basis, so no separate flag has to be kept in step.
    return isSignalConnected(QMetaMethod::fromSignal(&ItemListView::itemActivated));
}

void ItemListView::activate(const QModelIndex& index)
{
    // Invalid indexes are ignored, and so are those of another model, such as the source model
    // beneath a proxy.
    if (index.isValid() && index.model() == model())
        Q_EMIT itemActivated(index);
}

bool ItemListView::showsFocus() const
{
    // m_keyboardFocus keeps its value after the focus leaves, so it says nothing without
    // hasFocus().
    return hasFocus() && m_keyboardFocus;
}

QAccessibleInterface* ItemListView::rowInterface(int row) const
{
    const QAbstractItemModel* m = model();
    if (!m || row < 0 || row >= m->rowCount(rootIndex()))
        return nullptr;
    // Rows are cached by number, which stays right only while they keep their places; that is why
    // setModel ties the signals for inserted, removed, moved, reset and relaid rows to
    // dropRowInterfaces.
    if (const QAccessible::Id id = m_rows.value(row))
        return QAccessible::accessibleInterface(id);
    // Accessibility queries come through const methods, but the row needs a mutable view to move
    // the focus and activate items.
    auto* self = const_cast<ItemListView*>(this);
    auto* iface = new ListRowAccessible(self, m->index(row, modelColumn(), rootIndex()));
    m_rows.insert(row, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void ItemListView::dropRowInterfaces()
{
    // Deleting by id destroys the row object, which in turn releases its buttons. Pointers
    // obtained from rowInterface earlier are dead after this and must not be kept across a change
    // of the rows.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}

// Lets the current row's delegate handle a key before the view does; true means that the key was
// taken. The option carries the row's rectangle and the focus state, so the delegate can work out
// where its actions lie. Without a current row there is nobody to ask, and the view goes on.
bool ItemListView::offerToDelegate(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    QAbstractItemDelegate* delegate = current.isValid() ? itemDelegateForIndex(current) : nullptr;
    if (!delegate)
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(current);
    option.state |= QStyle::State_HasFocus;
    auto* rows = qobject_cast<ListItemDelegate*>(delegate);
    // Read before the call because editorEvent may move the focus between the row and its actions;
    // comparing it with the value afterwards shows whether there is anything to announce.
    const QString before = rows ? rows->focusedPart(this, current) : QString();
    if (!delegate->editorEvent(event, model(), option, current))
        return false;
    viewport()->update(option.rect);
    // A screen reader follows the keyboard from the row to an action inside it and back.
    if (const QString after = rows ? rows->focusedPart(this, current) : QString(); after != before)
        announceFocus(current);
    return true;
}

void ItemListView::announceFocus(const QModelIndex& index)
{
    // Row objects are not built for this while no accessibility client is active, and a list
    // without the focus must not claim it.
    if (!QAccessible::isActive() || !hasFocus() || !index.isValid())
        return;
    QAccessibleInterface* row = rowInterface(index.row());
    // The row is the target unless one of its actions reports the focus, in which case the action
    // takes its place.
    QAccessibleInterface* target = row;
    for (int i = 0; row && i < row->childCount(); ++i)
        if (QAccessibleInterface* action = row->child(i); action && action->state().focused)
            target = action;
    if (target) {
        QAccessibleEvent focus(target, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ItemListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base call has to come first: the announcement of an inner action must follow that of its
    // row, or the row would be spoken last.
    QListView::currentChanged(current, previous);
    // The view announced the new row; when the keyboard is on an action inside it (rows that are
    // read, not opened), that action is what a screen reader speaks.
    if (auto* rows
        = current.isValid() ? qobject_cast<ListItemDelegate*>(itemDelegateForIndex(current)) : nullptr;
        rows && !rows->focusedPart(this, current).isEmpty())
        announceFocus(current);
}

void ItemListView::keyPressEvent(QKeyEvent* event)
{
    // Any key turns the mark on, even one that nothing handles, so a list whose mark was cleared
    // by a click shows it again at the next keystroke.
    m_keyboardFocus = true;
    if (offerToDelegate(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    const bool press
        = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
    // Combinations such as Ctrl+Return are left to the base view, but the keypad flag is masked
    // out because the keypad's Enter carries it. Repeats of a held key are accepted without
    // effect, so holding Return opens the row once.
    if (press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
        if (!event->isAutoRepeat())
            activate(currentIndex());
        event->accept();
        return;
    }
    // A grid lays its cells out left to right and only mirrors them when it paints, so in a
    // right-to-left window its Left and Right move against what is seen: they are swapped.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && viewMode() == QListView::IconMode
        && isRightToLeft()) {
        // Left is passed on as Right and so moves to the next cell, which a right-to-left window
        // shows on the left.
        QKeyEvent mirrored(event->type(), key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left,
                           event->modifiers(), event->text(), event->isAutoRepeat(), ushort(event->count()));
        QListView::keyPressEvent(&mirrored);
        // The base view judged the copy, so its verdict is carried back; otherwise a key it
        // ignored would not go on to the parent widget.
        event->setAccepted(mirrored.isAccepted());
        viewport()->update();
        return;
    }
    QListView::keyPressEvent(event);
    // The focus mark may have been switched on without the current row changing, so the repaint is
    // asked for in either case.
    viewport()->update();
}

void ItemListView::focusInEvent(QFocusEvent* event)
{
    // The same rule as for the focus ring: Tab marks the focus, a click does not, and a focus that
    // returns keeps the mark it had.
    m_keyboardFocus = FocusRing::marksFocus(event->reason(), m_keyboardFocus);
    QListView::focusInEvent(event);
    announceFocus(currentIndex());
}

// Unlike the key version this uses the list's general delegate and calls it even where no row
// lies. It then gets an invalid index, from which it can tell that the pointer is over none of the
// rows.
bool ItemListView::offerToDelegate(QMouseEvent* event)
{
    QAbstractItemDelegate* delegate = itemDelegate();
    if (!delegate || !model())
        return false;
    const QModelIndex index = indexAt(event->position().toPoint());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (index.isValid())
        option.rect = visualRect(index);
    return delegate->editorEvent(event, model(), option, index);
}

void ItemListView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the delegate is asked, so the mark goes even when the press lands on an
    // action and the base view never sees it.
    m_keyboardFocus = false;
    if (offerToDelegate(event)) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void ItemListView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release taken by the delegate does not reach the base view, which therefore emits no
    // clicked signal: pressing an action does not open its row as well.
    if (offerToDelegate(event)) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ItemListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second of two quick presses arrives as a double-click instead of a press, so it is
    // offered too; otherwise fast clicks on an action would go to the row.
    if (offerToDelegate(event)) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ItemListView::mouseMoveEvent(QMouseEvent* event)
{
    // The delegate follows the pointer over its actions; the view goes on with its own hover.
    offerToDelegate(event);
    QListView::mouseMoveEvent(event);
}
