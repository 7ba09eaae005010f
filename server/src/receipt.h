#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace srv {

using json = nlohmann::ordered_json;

// The printable receipt of a transaction as an HTML page: its id, date and status, the buyer, the
// bought items, the amounts and the coupon. Every text taken from the transaction or the buyer is
// escaped.
std::string receiptPage(const json& transaction, const json& buyer);
std::string receiptNotFoundPage();

} // namespace srv
