/*
 * Lists transactions by page and status and loads one by id, through awaited GETs and the default
 * handling of unreadable replies.
 */
#include "domain/repo/transactions/transactions_repo.h"

#include "core/utils/utiles.h"
#include "data/endpoints/end_points.h"
#include "data/sources/api/dio_service.h"
#include "domain/repo/read_reply.h"

QCoro::Task<std::optional<TransactionList>> TransactionsRepo::getTransactions(int page,
                                                                              std::optional<QString> status)
{
    ordered_json query = ordered_json::object();
    query["page"] = page;
    // An unset status and an empty one make the same request, without the key.
    if (status && !status->isEmpty())
        query["status"] = status->toStdString();
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::transaction, std::move(query));
    co_return reply::record<TransactionList>(r, "transaction list");
}

QCoro::Task<std::optional<Transaction>> TransactionsRepo::getTransactionDetails(QString id)
{
    const ApiResponse r = co_await Utiles::dio().getData(EndPoints::transactionsShow(id));
    // The record sits under "data", while the list is read from the top level.
    co_return reply::recordAt<Transaction>(r, "data");
}
