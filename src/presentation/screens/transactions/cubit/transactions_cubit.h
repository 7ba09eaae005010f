#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "core/utils/paging_controller.h"
#include "domain/models/transactions/transaction.h"
#include "presentation/screens/transactions/cubit/transactions_states.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

// The signed-in user's transactions, for the list and the details page. One instance serves the
// whole application; each opening of the list starts it again without a filter.
class TransactionsCubit : public Cubit<TransactionsStates>
{
    Q_OBJECT
public:
    explicit TransactionsCubit(QObject* parent = nullptr);

    static TransactionsCubit& get(const QObject* context) { return holders::of<TransactionsCubit>(context); }

    // The status the list is filtered by; none for every transaction.
    std::optional<QString> statusFilter;
    // Drives the list; owned by the holder and made anew by initTransactions (null before).
    PagingController<Transaction>* transactionsController = nullptr;
    // The last transaction whose details arrived, until the details are reset.
    std::optional<Transaction> currentTransaction;

    // Clears the filter and makes a new paging controller: pages 1, 2, ... until one comes back
    // empty.
    void initTransactions();
    // One page under the current filter. A failed page, or one that cannot be read, publishes
    // TransactionError and is an empty page, which ends the list.
    QCoro::Task<std::vector<Transaction>> fetchTransactions(int page);
    // Filters by `status` (none for all) and loads the list again from page 1.
    void filterTransactionsByStatus(std::optional<QString> status);
    // Loads the details of transaction `id`. A later call supersedes an earlier one still on its
    // way, whose answer is then dropped.
    QCoro::Task<void> getTransactionDetails(QString id);
    // Forgets the details and goes back to TransactionInitial.
    void resetTransactionDetails();

private:
    quint64 m_detailsRequest = 0;
};
