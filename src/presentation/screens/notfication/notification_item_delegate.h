#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/notification/data_notfiy.h"
#include "presentation/componants/list_item_delegate.h"

#include <QColor>
#include <QFont>

// Paints one notification of the list: a card 90 points high with a colour stripe at the start
// edge, the bell, the title over the body, the date at the end as it came, and a close mark in the
// top end corner, the row's "delete" action. It reads the roles below, which bindRoles gives a
// paging controller of notifications.
class NotificationItemDelegate : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1, // the identifier, "" when it has none
        titleRole,
        bodyRole,
        dateRole, // the server's text, unchanged
        refusedRole, // true when the notification says it was not accepted
    };
    static constexpr double heightUnits = 90;
    static constexpr double gapUnits = 10;
    static inline const QString deleteAction = QStringLiteral("delete");

    static void bindRoles(PagingController<DataNotfiy>& controller);

    // Where and how a row is painted, in the viewport's coordinates.
    struct Card
    {
        QRect cardRect;
        QRectF stripeRect; // its width follows the scale factor exactly, as the card's corners do
        QRect iconRect;
        QRect titleRect;
        QRect bodyRect;
        QRect dateRect;
        QRect closeRect;
        QString title; // as painted: one line, cut when longer
        QStringList bodyLines; // at most two, the last one cut when the body is longer
        bool bodyElided = false;
        QString date;
        QColor stripeColor; // the secondary colour for a refused notification, else the primary one
        QColor textColor;
        QColor dateColor;
        QFont titleFont;
        QFont bodyFont;
        QFont dateFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit NotificationItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QList<Action> actions(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
