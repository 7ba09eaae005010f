#pragma once

#include <QString>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using ordered_json = nlohmann::ordered_json;

// Raised when a server value has another JSON type than its record says. Repositories catch it
// and treat the reply like a failed call; nothing is coerced.
class JsonTypeError : public std::runtime_error
{
public:
    explicit JsonTypeError(const std::string& key, const char* expected)
        : std::runtime_error("\"" + key + "\" is not " + expected)
    { }
};

// A JSON number that keeps whether the server sent an integer (150) or a decimal (150.0).
class Number
{
public:
    Number() = default;
    explicit Number(std::int64_t v) : m_value(v) { }
    explicit Number(double v) : m_value(v) { }

    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    std::int64_t toInt() const
    {
        return isInteger() ? std::get<std::int64_t>(m_value) : std::int64_t(std::get<double>(m_value));
    }
    double toDouble() const
    {
        return isInteger() ? double(std::get<std::int64_t>(m_value)) : std::get<double>(m_value);
    }

    // Shortest text of the value as its kind gives it: 150, 150.5, 4.0.
    QString toText() const;
    ordered_json toJson() const
    {
        return isInteger() ? ordered_json(std::get<std::int64_t>(m_value))
                           : ordered_json(std::get<double>(m_value));
    }

    bool operator==(const Number& o) const { return m_value == o.m_value; }

private:
    std::variant<std::int64_t, double> m_value { std::int64_t(0) };
};

namespace json {

// Each reader yields nothing when the key is absent or null and throws JsonTypeError when the value
// has another type.
std::optional<QString> text(const ordered_json& o, const char* key);
std::optional<std::int64_t> integer(const ordered_json& o, const char* key);
std::optional<Number> number(const ordered_json& o, const char* key);
std::optional<bool> flag(const ordered_json& o, const char* key);

// The object itself, checked: a record can only be read from an object.
const ordered_json& object(const ordered_json& value, const char* what);

template <class R> std::optional<R> record(const ordered_json& o, const char* key)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return std::nullopt;
    return R::fromJson(object(*it, key));
}

template <class R> std::optional<std::vector<R>> list(const ordered_json& o, const char* key)
{
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw JsonTypeError(key, "an array");
    std::vector<R> out;
    out.reserve(it->size());
    for (const auto& element : *it)
        out.push_back(R::fromJson(object(element, key)));
    return out;
}

// Writers: a null optional becomes JSON null.
inline ordered_json value(const std::optional<QString>& v)
{
    return v ? ordered_json(v->toStdString()) : ordered_json();
}
inline ordered_json value(const std::optional<std::int64_t>& v)
{
    return v ? ordered_json(*v) : ordered_json();
}
inline ordered_json value(const std::optional<Number>& v)
{
    return v ? v->toJson() : ordered_json();
}
inline ordered_json value(const std::optional<bool>& v)
{
    return v ? ordered_json(*v) : ordered_json();
}

template <class R> ordered_json values(const std::vector<R>& records)
{
    ordered_json out = ordered_json::array();
    for (const auto& r : records)
        out.push_back(r.toJson());
    return out;
}

inline QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace json
