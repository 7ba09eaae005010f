#pragma once

#include <QAccessible>
#include <QHash>
#include <QListView>

class QPainter;

// The list view of the client's long lists, whose rows a delegate paints. A row is a control: a
// click on it, Enter or Space on the current row, and a screen reader's press all emit
// itemActivated. Screen readers find each row as a list item named by the model's
// Qt::AccessibleTextRole (Qt::DisplayRole when that is empty); the actions a ListItemDelegate
// paints inside a row are buttons inside that item. Key presses go to the current row's delegate
// first (its editorEvent), so that it can move the keyboard between the row and its actions.
class ItemListView : public QListView
{
    Q_OBJECT
public:
    explicit ItemListView(QWidget* parent = nullptr);
    ~ItemListView() override;

    void setModel(QAbstractItemModel* model) override;

    // Rows act on a press when something listens to itemActivated.
    bool activatesItems() const;
    void activate(const QModelIndex& index);

    // Whether the current row shows the focus ring: the view holds a focus that the keyboard gave.
    bool showsFocus() const;

    // The description of row `row` for screen readers; kept until the rows change.
    QAccessibleInterface* rowInterface(int row) const;

Q_SIGNALS:
    void itemActivated(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Hands a key press to the current row's delegate; true when it used it.
    bool offerToDelegate(QKeyEvent* event);
    // Hands a mouse event to the delegate of the row under it (an action inside a row takes its
    // own press and release, and then the row is neither made current nor activated); true when
    // it used it.
    bool offerToDelegate(QMouseEvent* event);
    void dropRowInterfaces();
    // Tells screen readers that the keyboard is on row `index`, or on the action inside it that
    // holds it.
    void announceFocus(const QModelIndex& index);

    QList<QMetaObject::Connection> m_modelConnections;
    mutable QHash<int, QAccessible::Id> m_rows;
    bool m_keyboardFocus = false;
};
