/*
 * Reads a transaction page through one compile-time field table: the "data" entry is bound to a
 * member, while "links" and "meta" name only a type and a key.
 */
#include "domain/models/transactions/transaction_list.h"

#include "domain/models/json_fields.h"
#include "domain/models/paging/links.h"
#include "domain/models/paging/meta.h"

namespace {
constexpr auto kFields = json::fields<TransactionList>(
    json::field("data", &TransactionList::data), json::checked<Links>("links"), json::checked<Meta>("meta"));
} // namespace

TransactionList TransactionList::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "transaction list"));
}
