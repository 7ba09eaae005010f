#pragma once

#include "presentation/screens/courses/widgets/course_item_delegate.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPoint>

// A row of the cart: the course's CourseItem card with a round delete mark on the card's top end
// corner. Removing an entry is pressing the mark (or Delete on the row), or swiping the row
// sideways with the mouse: a swipe past a third of the row's width asks for the removal, which the
// screen carries out only when the server agrees; otherwise the row goes back into place.
class MyCartItem : public CourseItemDelegate
{
    Q_OBJECT
public:
    enum Role { idRole = coverRole + 1 };
    static inline const QString deleteAction = QStringLiteral("delete");

    static void bindRoles(PagingController<Course>& controller);

    explicit MyCartItem(QObject* parent = nullptr);

    QList<Action> actions(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // How far the row being swiped has moved, in pixels (0 when none is).
    int swipeOffset(const QModelIndex& index) const;

    // A removed row leaves: `picture`, taken of it at `rowRect` of `viewport`, slides out to the
    // left, then closes up (600 ms in all), over the list that reloads beneath it.
    static void playRemoval(QWidget* viewport, const QRect& rowRect, const QPixmap& picture);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QPersistentModelIndex m_swiped;
    QPoint m_swipeStart;
    int m_swipe = 0;
    bool m_swiping = false;
};
