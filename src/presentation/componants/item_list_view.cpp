#include "presentation/componants/item_list_view.h"

#include "presentation/componants/focus_ring.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

namespace {

// One row of an ItemListView as a screen reader sees it.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ListRowAccessible(ItemListView* view, const QModelIndex& index) : m_view(view), m_index(index) { }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QWidget* cell() const { return isValid() ? m_view->indexWidget(m_index) : nullptr; }
    int childCount() const override { return cell() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        QWidget* w = index == 0 ? cell() : nullptr;
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QWidget* w = cell();
        return w && child && child->object() == w ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* inner = child(0);
        return inner && inner->rect().contains(x, y) ? inner : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString text = m_index.data(Qt::AccessibleTextRole).toString();
            return text.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : text;
        }
        case QAccessible::Description: return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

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
        s.focusable = m_view->focusPolicy() != Qt::NoFocus;
        s.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index);
        if (!m_view->isVisible())
            s.invisible = true;
        else if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            s.offscreen = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (isValid() && m_view->isEnabled()) {
            if (m_view->activatesItems())
                names << pressAction();
            if (m_view->focusPolicy() != Qt::NoFocus)
                names << setFocusAction();
        }
        return names;
    }

    void doAction(const QString& action) override
    {
        if (!isValid() || !m_view->isEnabled())
            return;
        if (action == pressAction()) {
            m_view->activate(m_index);
        } else if (action == setFocusAction()) {
            m_view->setCurrentIndex(m_index);
            m_view->scrollTo(m_index);
            m_view->setFocus(Qt::TabFocusReason);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return { QStringLiteral("Return") };
        return {};
    }

    const ItemListView* view() const { return m_view; }
    int row() const { return m_index.row(); }

private:
    QPointer<ItemListView> m_view;
    QPersistentModelIndex m_index;
};

// The list itself: its rows are its children, in order.
class ItemListAccessible : public QAccessibleWidget
{
public:
    explicit ItemListAccessible(ItemListView* view) : QAccessibleWidget(view, QAccessible::List) { }

    ItemListView* view() const { return static_cast<ItemListView*>(widget()); }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }
    QAccessibleInterface* child(int index) const override { return view()->rowInterface(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* row = dynamic_cast<const ListRowAccessible*>(child);
        return row && row->view() == view() ? row->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? view()->rowInterface(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? view()->rowInterface(current.row()) : nullptr;
    }
};

QAccessibleInterface* itemLists(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<ItemListView*>(object))
        return new ItemListAccessible(view);
    return nullptr;
}
} // namespace

ItemListView::ItemListView(QWidget* parent) : QListView(parent)
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        factoryInstalled = true;
        QAccessible::installFactory(&itemLists);
    }
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractItemView::clicked, this, &ItemListView::activate);
}

ItemListView::~ItemListView()
{
    dropRowInterfaces();
}

void ItemListView::setModel(QAbstractItemModel* model)
{
    for (const auto& c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    dropRowInterfaces();
    QListView::setModel(model);
    if (!model)
        return;
    // Row descriptions hold their row: any change of the rows makes them anew.
    m_modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this, &ItemListView::dropRowInterfaces)
                       << connect(model, &QAbstractItemModel::rowsRemoved, this, &ItemListView::dropRowInterfaces)
                       << connect(model, &QAbstractItemModel::rowsMoved, this, &ItemListView::dropRowInterfaces)
                       << connect(model, &QAbstractItemModel::modelReset, this, &ItemListView::dropRowInterfaces)
                       << connect(model, &QAbstractItemModel::layoutChanged, this, &ItemListView::dropRowInterfaces);
}

bool ItemListView::activatesItems() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ItemListView::itemActivated));
}

void ItemListView::activate(const QModelIndex& index)
{
    if (index.isValid() && index.model() == model())
        Q_EMIT itemActivated(index);
}

bool ItemListView::showsFocus() const
{
    return hasFocus() && m_keyboardFocus;
}

void ItemListView::paintFocus(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& rect,
                              double radiusUnits)
{
    const auto* view = qobject_cast<const ItemListView*>(option.widget);
    if ((option.state & QStyle::State_HasFocus) && view && view->showsFocus())
        FocusRing::paint(painter, rect, radiusUnits);
}

QAccessibleInterface* ItemListView::rowInterface(int row) const
{
    const QAbstractItemModel* m = model();
    if (!m || row < 0 || row >= m->rowCount(rootIndex()))
        return nullptr;
    if (const QAccessible::Id id = m_rows.value(row))
        return QAccessible::accessibleInterface(id);
    auto* self = const_cast<ItemListView*>(this);
    auto* iface = new ListRowAccessible(self, m->index(row, modelColumn(), rootIndex()));
    m_rows.insert(row, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void ItemListView::dropRowInterfaces()
{
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
    m_rows.clear();
}

void ItemListView::keyPressEvent(QKeyEvent* event)
{
    m_keyboardFocus = true;
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
    if (press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
        if (!event->isAutoRepeat())
            activate(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
    viewport()->update();
}

void ItemListView::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = FocusRing::marksFocus(event->reason(), m_keyboardFocus);
    QListView::focusInEvent(event);
}

void ItemListView::mousePressEvent(QMouseEvent* event)
{
    m_keyboardFocus = false;
    QListView::mousePressEvent(event);
}
