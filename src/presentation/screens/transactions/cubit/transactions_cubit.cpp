/*
 * Loads pages of transactions and single details through TransactionsRepo and publishes each step
 * as a state. The paging controller calls fetchTransactions for its pages, and that reads
 * statusFilter when it runs, so the filter is set before the controller is made or refreshed.
 */
#include "presentation/screens/transactions/cubit/transactions_cubit.h"

#include "domain/repo/transactions/transactions_repo.h"

TransactionsCubit::TransactionsCubit(QObject* parent) : Cubit(std::make_shared<TransactionInitial>(), parent)
{ }

void TransactionsCubit::initTransactions()
{
    statusFilter.reset();
    // On the first call the pointer is null and delete does nothing. Later the old controller goes
    // with its pages, so users of it must take the new pointer.
    delete transactionsController;
    transactionsController
        = new PagingController<Transaction>([this](int page) { return fetchTransactions(page); }, this);
}

QCoro::Task<std::vector<Transaction>> TransactionsCubit::fetchTransactions(int page)
{
    const HolderGuard alive = guard();
    emit(std::make_shared<TransactionLoading>());
    std::optional<TransactionList> list = co_await TransactionsRepo::getTransactions(page, statusFilter);
    // The holder may be destroyed during the wait, so this check comes before any use of a member.
    if (!alive)
        co_return std::vector<Transaction> {};
    if (!list) {
        emit(std::make_shared<TransactionError>());
        co_return std::vector<Transaction> {};
    }
    emit(std::make_shared<TransactionSuccess>());
    if (!list->data)
        co_return std::vector<Transaction> {};
    co_return std::move(*list->data);
}

void TransactionsCubit::filterTransactionsByStatus(std::optional<QString> status)
{
    statusFilter = std::move(status);
    if (transactionsController)
        transactionsController->refresh();
}

QCoro::Task<void> TransactionsCubit::getTransactionDetails(QString id)
{
    const HolderGuard alive = guard();
    const quint64 request = ++m_detailsRequest;
    emit(std::make_shared<TransactionDetailsLoading>());
    std::optional<Transaction> transaction = co_await TransactionsRepo::getTransactionDetails(std::move(id));
    if (!alive || request != m_detailsRequest)
        co_return;
    if (!transaction) {
        emit(std::make_shared<TransactionDetailsError>());
        co_return;
    }
    // Copied before the next line moves the transaction into the state; the other order would keep
    // an emptied one.
    currentTransaction = *transaction;
    emit(std::make_shared<TransactionDetailsSuccess>(std::move(*transaction)));
}

void TransactionsCubit::resetTransactionDetails()
{
    // An answer still on its way belongs to the details just left.
    ++m_detailsRequest;
    currentTransaction.reset();
    emit(std::make_shared<TransactionInitial>());
}
