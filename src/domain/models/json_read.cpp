/*
 * Takes single typed values out of a JSON object and renders numbers as text. The scalar readers
 * share one lookup that treats an absent key and a null alike, so both give an empty optional.
 * Past that lookup the JSON type has to match, or JsonTypeError names the key: the text "5" is not
 * accepted as an integer.
 */
#include "domain/models/json_read.h"

#include <QLocale>

#include <cmath>

QString Number::toText() const
{
    if (isInteger())
        return QString::number(std::get<std::int64_t>(m_value));
    const double d = std::get<double>(m_value);
    // Shortest round-trip form, always with a decimal point so 150.0 stays "150.0".
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    // A whole double such as 150.0 prints as "150" and gets its ".0" back here. Exponent forms,
    // infinities and NaN must not get the suffix.
    if (std::isfinite(d) && !s.contains(u'.') && !s.contains(u'e'))
        s += QStringLiteral(".0");
    return s;
}

namespace json {

namespace {
// The pointer refers into o, so it is valid only while o lives and stays unchanged.
const ordered_json* find(const ordered_json& o, const char* key)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    return &*it;
}
} // namespace

const ordered_json& object(const ordered_json& value, const char* what)
{
    if (!value.is_object())
        throw JsonTypeError(what, "an object");
    return value;
}

std::optional<QString> text(const ordered_json& o, const char* key)
{
    const auto* v = find(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw JsonTypeError(key, "a string");
    return QString::fromStdString(v->get_ref<const std::string&>());
}

std::optional<std::int64_t> integer(const ordered_json& o, const char* key)
{
    const auto* v = find(o, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, and from 2^63 up the cast below
        // would turn them negative.
        if (u > std::uint64_t(INT64_MAX))
            throw JsonTypeError(key, "a 64-bit integer");
        return std::int64_t(u);
    }
    if (!v->is_number_integer())
        throw JsonTypeError(key, "an integer");
    return v->get<std::int64_t>();
}

std::optional<Number> number(const ordered_json& o, const char* key)
{
    const auto* v = find(o, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_float())
        return Number(v->get<double>());
    // Goes through integer() for its range check; the optional holds a value because null was
    // ruled out above.
    if (v->is_number_integer() || v->is_number_unsigned())
        return Number(*integer(o, key));
    throw JsonTypeError(key, "a number");
}

std::optional<bool> flag(const ordered_json& o, const char* key)
{
    const auto* v = find(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean())
        throw JsonTypeError(key, "a boolean");
    return v->get<bool>();
}

} // namespace json
