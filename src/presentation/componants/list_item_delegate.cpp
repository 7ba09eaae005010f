/*
 * Turns the mouse and key events a view hands over into presses on the rectangles that a subclass
 * returns from actions(). Input enters through editorEvent, which hit-tests the pointer or passes
 * keys to keyPress, and both end in press(), which emits the signal. One delegate serves many
 * rows, so hover, press and keyboard focus are each a single persistent index with a key, not
 * state per row. lookOf and paintFocus read that state back while painting, so a change shows only
 * after the row is repainted.
 */
#include "presentation/componants/list_item_delegate.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/item_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {
const ItemListView* listOf(const QStyleOptionViewItem& option)
{
    // Null for any other kind of view; callers then take the list as one that does not act on rows
    // and shows no focus mark.
    return qobject_cast<const ItemListView*>(option.widget);
}

void repaintRow(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        view->viewport()->update(option.rect);
}
} // namespace

ListItemDelegate::ListItemDelegate(double rowHeightUnits, QObject* parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeightUnits)
{ }

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a one-column list gives each row the whole width of its view.
    return { 1, ui::dp(m_rowHeight) };
}

QList<ListItemDelegate::Action> ListItemDelegate::actions(const QStyleOptionViewItem&,
                                                          const QModelIndex&) const
{
    return {};
}

QList<ListItemDelegate::Action> ListItemDelegate::actionsIn(const QAbstractItemView* view,
                                                            const QModelIndex& index) const
{
    if (!view || !index.isValid())
        return {};
    // Rebuilds by hand what a view supplies when it paints, so the areas match the painted ones.
    // The state flags come from the viewport, not from the row, so actions() cannot tell from them
    // whether the row is selected.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.direction = view->layoutDirection();
    option.widget = view;
    return actions(option, index);
}

void ListItemDelegate::press(const QModelIndex& index, const QString& key)
{
    // An empty key stands for the row itself, which is not an action, so it is never emitted.
    if (index.isValid() && !key.isEmpty())
        Q_EMIT actionPressed(index, key);
}

QString ListItemDelegate::focusedPart(const QAbstractItemView* view, const QModelIndex& index) const
{
    const QList<Action> all = actionsIn(view, index);
    // A stored choice counts only for its own row and only while its action still exists. If
    // "delete" was chosen and the row now offers just "open", the default below applies: the row
    // itself in a list that acts on rows, else "open".
    if (m_focusIndex.isValid() && m_focusIndex == index) {
        if (m_focusKey.isEmpty())
            return {};
        for (const Action& a : all)
            if (a.key == m_focusKey)
                return m_focusKey;
    }
    const auto* list = qobject_cast<const ItemListView*>(view);
    if (all.isEmpty() || (list && list->activatesItems()))
        return {};
    return all.first().key;
}

void ListItemDelegate::setFocusedPart(const QModelIndex& index, const QString& key)
{
    // The persistent index follows its row when others are inserted or removed, and turns invalid
    // when the row goes. Nothing is repainted here; the caller does that.
    m_focusIndex = index;
    m_focusKey = key;
}

ListItemDelegate::ActionLook ListItemDelegate::lookOf(const QStyleOptionViewItem& option,
                                                      const QModelIndex& index, const QString& key) const
{
    ActionLook look;
    // The pointer is over the row only while the view says so; a stale hover is not drawn.
    look.hovered = (option.state & QStyle::State_MouseOver) && m_hoverIndex == index && m_hoverKey == key;
    // Does not ask where the pointer is, so the action stays drawn as pressed until the button is
    // released.
    look.pressed = m_pressIndex == index && m_pressKey == key;
    // Only the current row of a list that shows the keyboard's mark asks which part holds it.
    const ItemListView* list = listOf(option);
    if (list && (option.state & QStyle::State_HasFocus) && list->showsFocus())
        look.focused = focusedPart(list, index) == key;
    return look;
}

void ListItemDelegate::paintFocus(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index, const QRectF& card, double cardRadiusUnits) const
{
    const ItemListView* list = listOf(option);
    if (!list || !(option.state & QStyle::State_HasFocus) || !list->showsFocus())
        return;
    const QString part = focusedPart(list, index);
    if (part.isEmpty()) {
        FocusRing::paint(painter, card, cardRadiusUnits);
        return;
    }
    for (const Action& a : actions(option, index))
        if (a.key == part)
            FocusRing::paint(painter, QRectF(a.area), FocusRing::circle);
}

QString ListItemDelegate::actionAt(const QList<Action>& actions, const QPoint& pos)
{
    // Where areas overlap, the first action listed wins.
    for (const Action& a : actions)
        if (a.area.contains(pos))
            return a.key;
    return {};
}

bool ListItemDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QString key = index.isValid()
            ? actionAt(actions(option, index), static_cast<QMouseEvent*>(event)->position().toPoint())
            : QString();
        // Moves within the same action change nothing, so they cost no repaint.
        if (m_hoverIndex != index || m_hoverKey != key) {
            m_hoverIndex = index;
            m_hoverKey = key;
            repaintRow(option);
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
            if (key.isEmpty())
                view->viewport()->unsetCursor();
            else
                view->viewport()->setCursor(Qt::PointingHandCursor);
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QString key
            = index.isValid() ? actionAt(actions(option, index), mouse->position().toPoint()) : QString();
        // Forgets any earlier press first, so that a later release cannot complete it.
        m_pressIndex = QPersistentModelIndex();
        m_pressKey.clear();
        if (key.isEmpty() || mouse->button() != Qt::LeftButton)
            return false;
        // A second click of a double click is not a second press.
        if (event->type() == QEvent::MouseButtonPress) {
            // A double click arrives as press, release, double click, release. The first release
            // emits; the double click stores no key, so the last release finds none and the action
            // is pressed once.
            m_pressIndex = index;
            m_pressKey = key;
            repaintRow(option);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_pressKey.isEmpty())
            return false;
        // The release of a press on an action is the action's, wherever it happens.
        const QString pressed = std::exchange(m_pressKey, QString());
        // Both fields are emptied before press() emits, so a slot that changes the model or sends
        // further events finds no press pending.
        const QPersistentModelIndex pressedIndex = std::exchange(m_pressIndex, QPersistentModelIndex());
        if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
            view && pressedIndex.isValid())
            view->viewport()->update(view->visualRect(pressedIndex));
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Pressing "delete" on row 3 and letting go over row 4, or beside the button, emits
        // nothing, yet the event is still used up.
        if (mouse->button() == Qt::LeftButton && index.isValid() && pressedIndex == index
            && actionAt(actions(option, index), mouse->position().toPoint()) == pressed)
            press(index, pressed);
        return true;
    }
    case QEvent::KeyPress:
        return index.isValid() && keyPress(static_cast<QKeyEvent*>(event), option, index);
    default:
        return false;
    }
}

bool ListItemDelegate::keyPress(QKeyEvent* event, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    const QList<Action> all = actions(option, index);
    // The keypad flag is let through so that the keypad's Enter works; with Shift, Ctrl or Alt
    // held, the key is left to the view.
    if (all.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const ItemListView* list = listOf(option);
    const int key = event->key();
    for (const Action& a : all) {
        if (a.shortcut != 0 && a.shortcut == key) {
            // A held key is used up but presses only once, so holding Delete does not run through
            // row after row.
            if (!event->isAutoRepeat())
                press(index, a.key);
            return true;
        }
    }
    // The parts of the row in reading order: the row itself when its list acts on rows, then the
    // actions as the subclass lists them.
    QStringList parts;
    if (list && list->activatesItems())
        parts << QString();
    for (const Action& a : all)
        parts << a.key;
    const QString current = focusedPart(list, index);
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Forward follows the reading direction. With parts "", "open", "delete" in a
        // right-to-left row, Left moves from 0 to 1, "open"; Right would give -1, so the focus
        // stays.
        const bool forward = (key == Qt::Key_Right) != (option.direction == Qt::RightToLeft);
        const int next = int(parts.indexOf(current)) + (forward ? 1 : -1);
        if (next >= 0 && next < parts.size()) {
            setFocusedPart(index, parts.at(next));
            repaintRow(option);
        }
        // Used up even at either end, so the view does not also act on the arrow.
        return true;
    }
    const bool pressKey
        = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
    // An empty part means the row itself holds the keyboard; the key is then returned unused,
    // which lets the list activate the row.
    if (pressKey && !current.isEmpty()) {
        if (!event->isAutoRepeat())
            press(index, current);
        return true;
    }
    return false;
}
