#pragma once

#include <QAccessible>
#include <QHash>
#include <QListView>

class QPainter;

// The list view of the client's long lists, whose rows a delegate paints. A row is a control: a
// click on it, Enter or Space on the current row, and a screen reader's press all emit
// itemActivated. Screen readers find each row as a list item named by the model's
// Qt::AccessibleTextRole (Qt::DisplayRole when that is empty), and a row that holds a widget of
// its own (setIndexWidget) gives that widget as the item's content.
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
    // For delegates: paints the focus ring in `rect` when `option` is the row that shows it.
    static void paintFocus(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& rect,
                           double radiusUnits);

    // The description of row `row` for screen readers; kept until the rows change.
    QAccessibleInterface* rowInterface(int row) const;

Q_SIGNALS:
    void itemActivated(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void dropRowInterfaces();

    QList<QMetaObject::Connection> m_modelConnections;
    mutable QHash<int, QAccessible::Id> m_rows;
    bool m_keyboardFocus = false;
};
