#pragma once

#include <QPersistentModelIndex>
#include <QRect>
#include <QStyledItemDelegate>

class QAbstractItemView;

// The base of the delegates that paint the rows of a long list, so that a list of thousands has no
// widget per row. A subclass paints a row from the model's roles (never from the model's own type)
// and names the actions inside it (delete, open, ...) with the areas where it paints them; this
// base makes them work like buttons:
// - the mouse: a press and a release on the same action press it (through editorEvent, so the row
//   itself is not activated); the action under the pointer and the one held down are known to
//   paint();
// - the keyboard: ItemListView hands its key presses to editorEvent first. Left and Right walk
//   from the row to its actions and back, Enter and Space press the action that holds the focus,
//   and an action's own key (Delete) presses it on the current row;
// - screen readers: ItemListView shows each action as a button inside the row's list item, named
//   and with a press action.
// Pressing an action emits actionPressed; the screen does the rest.
class ListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Action
    {
        QString key; // what actionPressed carries ("delete")
        QString name; // what a screen reader reads, in the interface language ("حذف الإشعار")
        QRect area; // where it is painted, in the viewport's coordinates
        int shortcut = 0; // a key that presses it on the current row (Qt::Key_Delete), 0 for none
    };
    // How paint() draws an action.
    struct ActionLook
    {
        bool hovered = false;
        bool pressed = false;
        bool focused = false; // holds the keyboard, with the focus mark shown
    };

    // Each row is as wide as the view and `rowHeightUnits` design units high (a gap under the
    // painted card included).
    explicit ListItemDelegate(double rowHeightUnits, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The actions of `index` when its row is painted with `option` (its rect, its direction); a row
    // has none unless a subclass names some.
    virtual QList<Action> actions(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The actions of `index` where `view` shows its row.
    QList<Action> actionsIn(const QAbstractItemView* view, const QModelIndex& index) const;

    // Presses action `key` of `index`, as a click on it does.
    void press(const QModelIndex& index, const QString& key);

    // The part of row `index` that holds the keyboard when the row is current in `view`: "" for
    // the row itself, else an action's key. A row starts on itself when its list acts on rows, and
    // on its first action otherwise.
    QString focusedPart(const QAbstractItemView* view, const QModelIndex& index) const;
    void setFocusedPart(const QModelIndex& index, const QString& key);

    // For paint(): how to draw action `key` of the row in `option`.
    ActionLook lookOf(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& key) const;
    // For paint(): the focus mark, around `card` when the row itself holds the keyboard, else
    // around the focused action.
    void paintFocus(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRectF& card, double cardRadiusUnits) const;

Q_SIGNALS:
    void actionPressed(const QModelIndex& index, const QString& key);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool keyPress(QKeyEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index);
    static QString actionAt(const QList<Action>& actions, const QPoint& pos);

    double m_rowHeight;
    // The action under the pointer and the one held down, with their rows.
    QPersistentModelIndex m_hoverIndex;
    QString m_hoverKey;
    QPersistentModelIndex m_pressIndex;
    QString m_pressKey;
    // The part chosen with Left and Right, for the row it was chosen in.
    QPersistentModelIndex m_focusIndex;
    QString m_focusKey;
};
