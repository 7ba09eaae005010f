#pragma once

#include "core/utils/cubit.h"
#include "domain/models/transactions/transaction.h"

// The states of the transactions holder. List pages and details share the one stream: the list
// follows its paging controller, the details page the details states.
struct TransactionsStates : StateBase
{
};
// Created, or the details were reset.
struct TransactionInitial : TransactionsStates
{
};
// A list page is on its way.
struct TransactionLoading : TransactionsStates
{
};
struct TransactionSuccess : TransactionsStates
{
};
// A list page failed or could not be read; the list shows it as an empty page.
struct TransactionError : TransactionsStates
{
};
struct TransactionDetailsLoading : TransactionsStates
{
};
struct TransactionDetailsSuccess : TransactionsStates
{
    explicit TransactionDetailsSuccess(Transaction t) : transaction(std::move(t)) { }
    Transaction transaction;
};
// The details failed or could not be read.
struct TransactionDetailsError : TransactionsStates
{
};
