#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

// How request bodies and queries become name/value pairs. Objects and arrays are flattened into
// bracketed names the way PHP/Laravel servers read them back:
//   {"a": {"b": 1}}              -> a[b]=1
//   {"a": [{"b": 1}, {"b": 2}]}  -> a[0][b]=1, a[1][b]=2   (index from 0)
//   {"a": [1, 2]}                -> a=1, a=2               (the name repeats)
// Plain values become text: strings as they are, integers in decimal, decimals in their shortest
// JSON text, booleans as "1"/"0" (what Laravel's boolean rule accepts; "true"/"false" strings are
// refused by it), and null values are left out altogether. A body that must keep its nulls marks
// them with `keepNulls`: each is then written as its name alone, without "=" ("a[0][b]").
namespace form {

struct Field
{
    QString name;
    QString value;
    // A file part (multipart forms only): the local path to read, and `value` is empty.
    QString filePath;
    // A null kept by `keepNulls`: the name alone in a URL-encoded body, an empty part in a multipart
    // one; `value` is empty.
    bool nameOnly = false;
    bool isFile() const { return !filePath.isEmpty(); }
};

// The marker object that `DioService::file(path)` returns.
nlohmann::ordered_json fileValue(const QString& path);
bool isFileValue(const nlohmann::ordered_json& value);

// `value` with every null inside it (at any depth) replaced by the marker of a name written alone.
nlohmann::ordered_json keepNulls(nlohmann::ordered_json value);
bool isNameOnlyValue(const nlohmann::ordered_json& value);

// The fields of a body or query map, in the map's order. Anything but an object yields nothing.
std::vector<Field> flatten(const nlohmann::ordered_json& map);
// The text of one plain value.
QString valueText(const nlohmann::ordered_json& value);

// application/x-www-form-urlencoded: UTF-8, percent-escaped outside the unreserved set, a blank as
// "+". File fields are skipped (they need a multipart form).
QByteArray urlEncode(const std::vector<Field>& fields);
QByteArray encodeComponent(const QString& text);

// True when the (flattened) field name carries a secret (a password, a token, a one-time code),
// whose value never reaches a log.
bool isSecretName(const QString& name);

} // namespace form
