#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/transactions/transaction.h"
#include "presentation/componants/list_item_delegate.h"

#include <QColor>
#include <QFont>

// Paints one transaction of the list as a raised card with rounded corners (12): in reading order
// a round status dot, the short id followed by "#" over the status chip, "SAR " and the amount over
// the date at the other end, and a small forward arrow. The whole row opens the transaction (the
// list's itemActivated); it has no action of its own. It reads the roles below, which bindRoles
// gives a paging controller of transactions.
class TransactionItem : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1, // the whole id
        referenceRole, // the short id followed by "#"
        amountRole, // "SAR " + amount + " "
        statusTextRole,
        statusColorRole, // the list's colour of the status
        dateRole, // day/month/year, or the server's text when it is not a date-time
    };
    static constexpr double heightUnits = 84;
    static constexpr double gapUnits = 12;

    static void bindRoles(PagingController<Transaction>& controller);
    // What a screen reader reads for a row: its name, then the amount, status and date.
    static QString accessibleName(const Transaction& t);
    static QString accessibleDescription(const Transaction& t);

    // Where and how a row is painted, in the viewport's coordinates.
    struct Card
    {
        QRect cardRect;
        QRect dotRect;
        QRect referenceRect;
        QRect amountRect;
        QRect chipRect; // empty when the status has no words
        QRect chipTextRect;
        QRect dateRect;
        QRect arrowRect;
        QString reference;
        QString amount;
        QString statusText;
        QString date;
        QColor statusColor;
        QColor chipTextColor;
        QColor amountColor;
        QColor dateColor;
        QFont referenceFont;
        QFont amountFont;
        QFont chipFont;
        QFont dateFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit TransactionItem(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
