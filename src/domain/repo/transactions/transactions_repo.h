#pragma once

#include "domain/models/transactions/transaction.h"
#include "domain/models/transactions/transaction_list.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The signed-in user's financial transactions. Failed calls have already been shown by the HTTP
// service; these operations show nothing themselves. Neither covers the window.
class TransactionsRepo
{
public:
    // GET "transaction" with the page number and, when `status` holds a non-empty text, "status":
    // the page read from the whole body; nothing when the call failed or the body cannot be read.
    static QCoro::Task<std::optional<TransactionList>> getTransactions(int page,
                                                                       std::optional<QString> status);
    // GET "transaction/{id}": the transaction under "data"; nothing when the call failed, the id is
    // not a plain identifier, or "data" is missing or cannot be read.
    static QCoro::Task<std::optional<Transaction>> getTransactionDetails(QString id);
};
