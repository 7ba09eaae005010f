#pragma once

#include "domain/models/json_read.h"
#include "domain/models/transactions/transaction.h"

#include <optional>
#include <vector>

// One page of the transaction list: the whole body of GET "transaction". Its "links" and "meta"
// are checked (a malformed one fails the page) but not kept; the list asks for pages until one
// comes back empty.
struct TransactionList
{
    std::optional<std::vector<Transaction>> data;

    // Throws JsonTypeError when the body is not an object or a value has another type.
    static TransactionList fromJson(const ordered_json& json);
};
