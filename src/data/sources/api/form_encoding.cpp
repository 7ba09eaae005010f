/*
 * Turns a JSON map into name/value fields and writes those fields as URL-encoded text. A caller
 * that must keep nulls passes its map through `keepNulls` first; `flatten` then walks the map
 * depth first into a list of Field, which `urlEncode` joins. Two one-key marker objects travel
 * inside the JSON for what it cannot express, a file part and a name without a value, so the
 * markers are tested for before an object is treated as a map.
 */
#include "data/sources/api/form_encoding.h"

#include <QUrl>

namespace form {

namespace {
using ordered_json = nlohmann::ordered_json;

// Reserved keys: an object holding just one of these, with a string or a boolean respectively, is
// read as a marker, so ordinary data must not take that shape.
const char* const kFileKey = "$academy_file";
const char* const kNameOnlyKey = "$academy_name_only";

QString qstr(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Markers are JSON objects but count as plain values here, so a file in a list repeats the list's
// name instead of gaining an index.
bool isContainer(const ordered_json& v)
{
    return (v.is_object() && !isFileValue(v) && !isNameOnlyValue(v)) || v.is_array();
}

// The recursion carries the name built so far: {"a": {"b": [{"c": 1}, 5]}} yields a[b][0][c]=1 and
// then a[b]=5. An empty object or array adds no field.
void flattenValue(const QString& name, const ordered_json& value, std::vector<Field>& out)
{
    // A dropped null still uses up its index in a list: [null, {"b": 1}] under a gives a[1][b]=1.
    if (value.is_null())
        return;
    if (isFileValue(value)) {
        out.push_back(Field { name, QString(), qstr(value[kFileKey].get<std::string>()), false });
        return;
    }
    if (isNameOnlyValue(value)) {
        out.push_back(Field { name, QString(), QString(), true });
        return;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            flattenValue(name + u'[' + qstr(it.key()) + u']', it.value(), out);
        return;
    }
    if (value.is_array()) {
        // Maps and lists inside a list carry their index; plain values repeat the list's name.
        for (std::size_t i = 0; i < value.size(); ++i) {
            const ordered_json& element = value[i];
            if (isContainer(element))
                flattenValue(name + u'[' + QString::number(i) + u']', element, out);
            else
                flattenValue(name, element, out);
        }
        return;
    }
    out.push_back(Field { name, valueText(value), QString(), false });
}
} // namespace

ordered_json fileValue(const QString& path)
{
    ordered_json o = ordered_json::object();
    o[kFileKey] = path.toStdString();
    return o;
}

bool isFileValue(const ordered_json& value)
{
    return value.is_object() && value.size() == 1 && value.contains(kFileKey) && value[kFileKey].is_string();
}

ordered_json keepNulls(ordered_json value)
{
    if (value.is_null()) {
        ordered_json marker = ordered_json::object();
        marker[kNameOnlyKey] = true;
        return marker;
    }
    // Existing markers come back whole, so a second pass changes nothing.
    if (isFileValue(value) || isNameOnlyValue(value))
        return value;
    if (value.is_object() || value.is_array())
        for (auto& element : value)
            element = keepNulls(std::move(element));
    return value;
}

bool isNameOnlyValue(const ordered_json& value)
{
    return value.is_object() && value.size() == 1 && value.contains(kNameOnlyKey)
        && value[kNameOnlyKey].is_boolean();
}

std::vector<Field> flatten(const ordered_json& map)
{
    std::vector<Field> out;
    // A marker at the top level has no name to be written under, so it yields no fields.
    if (!map.is_object() || isFileValue(map) || isNameOnlyValue(map))
        return out;
    for (auto it = map.begin(); it != map.end(); ++it)
        flattenValue(qstr(it.key()), it.value(), out);
    return out;
}

QString valueText(const ordered_json& value)
{
    switch (value.type()) {
    case ordered_json::value_t::string:
        return qstr(value.get_ref<const std::string&>());
    case ordered_json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    case ordered_json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    // Unsigned integers are read at their own type, as those above the signed 64-bit maximum would
    // not survive the signed read.
    case ordered_json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case ordered_json::value_t::null:
        return QString();
    default:
        // Decimals in their shortest JSON text (99.5, 150.0); containers only reach here when a
        // caller asks for the text of one directly.
        return qstr(value.dump());
    }
}

QByteArray encodeComponent(const QString& text)
{
    // Blanks are exempt from escaping and replaced afterwards; a literal plus is already %2B by
    // then, so "a b+c" becomes a+b%2Bc.
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArray(" "));
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray urlEncode(const std::vector<Field>& fields)
{
    QByteArray out;
    for (const Field& f : fields) {
        if (f.isFile())
            continue;
        // Testing the output, not the position, avoids a leading "&" when the first fields are
        // skipped files.
        if (!out.isEmpty())
            out.append('&');
        out.append(encodeComponent(f.name));
        if (f.nameOnly)
            continue;
        out.append('=');
        out.append(encodeComponent(f.value));
    }
    return out;
}

bool isSecretName(const QString& name)
{
    // The last bracketed part names the value: "user[password]" is as secret as "password".
    QString leaf = name;
    // For "user[access_token]" (18 characters, bracket at 4) this takes 12 characters from 5:
    // access_token.
    if (leaf.endsWith(u']')) {
        const qsizetype open = leaf.lastIndexOf(u'[');
        if (open >= 0)
            leaf = leaf.mid(open + 1, leaf.size() - open - 2);
    }
    leaf = leaf.toLower();
    return leaf == QLatin1String("password") || leaf == QLatin1String("password_confirmation")
        || leaf == QLatin1String("old_password") || leaf == QLatin1String("token")
        || leaf.endsWith(QLatin1String("_token")) || leaf == QLatin1String("code")
        || leaf == QLatin1String("otp") || leaf == QLatin1String("pin");
}

} // namespace form
