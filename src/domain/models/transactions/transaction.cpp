/*
 * Reads transactions and their items from JSON, turning money values into display text whatever
 * JSON type they come in. The field tables send those keys to custom readers that share one
 * conversion and differ in their fallback. The other fields go through the strict readers of their
 * types.
 */
#include "domain/models/transactions/transaction.h"

#include "domain/models/json_fields.h"

namespace transaction_json {

// The fallback covers only an absent or null key; an empty string from the server is returned as
// it is.
QString amountText(const ordered_json& o, const char* key, const QString& fallback)
{
    const auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return fallback;
    if (it->is_string())
        return QString::fromStdString(it->get_ref<const std::string&>());
    // The kind of number shows in the text: 150 gives "150" and 150.0 gives "150.0". An integer
    // above the signed 64-bit range still throws JsonTypeError.
    if (it->is_number())
        return json::number(o, key)->toText();
    if (it->is_boolean())
        return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Only arrays and objects normally get this far, and they become their compact JSON text.
    return QString::fromStdString(it->dump());
}

} // namespace transaction_json

namespace {

// A missing amount reads as "0", so it looks the same as a real zero.
QString amount(const ordered_json& o, const char* key)
{
    return transaction_json::amountText(o, key, QStringLiteral("0"));
}

// A missing price stays a null QString, which keeps it distinct from "0".
QString price(const ordered_json& o, const char* key)
{
    return transaction_json::amountText(o, key, QString());
}

// The price needs its own reader because the default one for text throws when the server sends a
// number.
constexpr auto kItemFields
    = json::fields<TransactionItemModel>(json::field("course", &TransactionItemModel::course),
                                         json::field("price", &TransactionItemModel::price, &price));

constexpr auto kFields = json::fields<Transaction>(
    json::field("id", &Transaction::id), json::field("amount", &Transaction::amount, &amount),
    json::field("created_at", &Transaction::createdAt), json::field("status", &Transaction::status),
    json::field("student_name", &Transaction::studentName),
    json::field("student_phone", &Transaction::studentPhone),
    json::field("student_email", &Transaction::studentEmail),
    json::field("coupon_code", &Transaction::couponCode),
    json::field("coupon_discount", &Transaction::couponDiscount, &amount),
    json::field("subtotal_before_discount", &Transaction::subtotalBeforeDiscount, &amount),
    json::field("subtotal_after_discount", &Transaction::subtotalAfterDiscount, &amount),
    json::field("print_link", &Transaction::printLink), json::field("items", &Transaction::items));

} // namespace

TransactionItemModel TransactionItemModel::fromJson(const ordered_json& json)
{
    return kItemFields.read(json::object(json, "transaction item"));
}

Transaction Transaction::fromJson(const ordered_json& json)
{
    return kFields.read(json::object(json, "transaction"));
}
