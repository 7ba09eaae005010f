#pragma once

#include "domain/models/json_read.h"

#include <QString>

#include <optional>
#include <vector>

// One bought item of a transaction.
struct TransactionItemModel
{
    // The course's name as the server writes it; "" when absent.
    QString course;
    // The text form of whatever the server sent ("150", "150.5", a text unchanged); "" when absent.
    QString price;

    static TransactionItemModel fromJson(const ordered_json& json);

    bool operator==(const TransactionItemModel&) const = default;
};

// One financial transaction of the signed-in user. Texts are "" when their key is absent or null;
// amounts keep the text form of the JSON value the server sent (150 -> "150", 150.5 -> "150.5",
// 0.0 -> "0.0"), "0" when absent, so that a screen can tell 0 from 0.0 as the server wrote it.
struct Transaction
{
    QString id;
    QString amount = QStringLiteral("0");
    // A date-time in the ISO 8601 form, as it came.
    std::optional<QString> createdAt;
    QString status;
    QString studentName;
    QString studentPhone;
    QString studentEmail;
    QString couponCode;
    QString couponDiscount = QStringLiteral("0");
    QString subtotalBeforeDiscount = QStringLiteral("0");
    QString subtotalAfterDiscount = QStringLiteral("0");
    // The address of the printable receipt.
    QString printLink;
    std::optional<std::vector<TransactionItemModel>> items;

    // Throws JsonTypeError when `json` is not an object or a text field holds another JSON type.
    static Transaction fromJson(const ordered_json& json);

    bool operator==(const Transaction&) const = default;
};

namespace transaction_json {
// The text form of the value under `key`: a string unchanged, a number in its shortest text as its
// kind gives it (150, 150.5, 0.0), true/false, anything else as compact JSON; `fallback` when the
// key is absent or null.
QString amountText(const ordered_json& o, const char* key, const QString& fallback);
} // namespace transaction_json
