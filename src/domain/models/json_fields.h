#pragma once

#include "domain/models/json_read.h"

#include <tuple>
#include <type_traits>

// A record's JSON keys, written once: a table of fields from which both `fromJson` and `toJson`
// are made, so reading and writing cannot drift apart.
//
//     constexpr auto kFields = json::fields<Rate>(json::field("five_stars_count", &Rate::fiveStarsCount),
//                                                 json::field("avg_rate", &Rate::avgRate));
//     Rate Rate::fromJson(const ordered_json& o) { return kFields.read(o); }
//     ordered_json Rate::toJson() const { return kFields.write(*this); }
//
// Fields are read and written in the order of the table, each with the reader of its type:
// text, integer, number and flag for the optional scalars, a nested record or list of records for
// optional records and vectors of them; a value of another JSON type throws JsonTypeError. A field
// that is not optional (a QString, a bool, a raw JSON value) keeps its default when its key is
// absent or null.
namespace json {

// How a field goes back into JSON.
enum class Write {
    always, // its key, null when the field is empty
    whenPresent, // its key only when the field holds a value
    never, // read only
};

template <class R, class T> struct Field
{
    const char* key;
    T R::*member;
    Write write = Write::always;
};

template <class R, class T>
constexpr Field<R, T> field(const char* key, T R::*member, Write write = Write::always)
{
    return { key, member, write };
}

// A field read by a reader of its own instead of the one of its type.
template <class R, class T> struct FieldReadWith
{
    const char* key;
    T R::*member;
    T (*reader)(const ordered_json& o, const char* key);
    Write write = Write::always;
};

template <class R, class T>
constexpr FieldReadWith<R, T> field(const char* key, T R::*member,
                                    T (*reader)(const ordered_json&, const char*),
                                    Write write = Write::always)
{
    return { key, member, reader, write };
}

// A key that is read only to check its type (a value of another type fails the record).
template <class T> struct Checked
{
    const char* key;
};

template <class T> constexpr Checked<T> checked(const char* key)
{
    return { key };
}

namespace detail {

template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
template <class T> struct IsVector : std::false_type
{
};
template <class T> struct IsVector<std::vector<T>> : std::true_type
{
};

// The reader of an optional field's type.
template <class T> T readValue(const ordered_json& o, const char* key)
{
    using V = typename T::value_type;
    if constexpr (std::is_same_v<V, QString>)
        return text(o, key);
    else if constexpr (std::is_same_v<V, std::int64_t>)
        return integer(o, key);
    else if constexpr (std::is_same_v<V, Number>)
        return number(o, key);
    else if constexpr (std::is_same_v<V, bool>)
        return flag(o, key);
    else if constexpr (IsVector<V>::value)
        return list<typename V::value_type>(o, key);
    else
        return record<V>(o, key);
}

template <class T> ordered_json writeValue(const T& v)
{
    if constexpr (std::is_same_v<T, QString>) {
        return v.toStdString();
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, ordered_json>) {
        return v;
    } else {
        using V = typename T::value_type;
        if constexpr (
            std::is_same_v<
                V,
                QString> || std::is_same_v<V, std::int64_t> || std::is_same_v<V, Number> || std::is_same_v<V, bool>)
            return value(v);
        else if constexpr (IsVector<V>::value)
            return v ? values(*v) : ordered_json();
        else
            return v ? v->toJson() : ordered_json();
    }
}

template <class R, class T> void readField(const ordered_json& o, const Field<R, T>& f, R& r)
{
    if constexpr (IsOptional<T>::value) {
        r.*f.member = readValue<T>(o, f.key);
    } else if constexpr (std::is_same_v<T, QString>) {
        if (std::optional<QString> v = text(o, f.key))
            r.*f.member = std::move(*v);
    } else if constexpr (std::is_same_v<T, ordered_json>) {
        // Kept as it came, null included.
        if (const auto it = o.find(f.key); it != o.end())
            r.*f.member = *it;
    } else {
        static_assert(IsOptional<T>::value, "this field type needs a reader of its own");
    }
}

template <class R, class T> void readField(const ordered_json& o, const FieldReadWith<R, T>& f, R& r)
{
    r.*f.member = f.reader(o, f.key);
}

template <class R, class T> void readField(const ordered_json& o, const Checked<T>& c, R&)
{
    readValue<std::optional<T>>(o, c.key);
}

template <class R, class F> void writeField(ordered_json& out, const F& f, const R& r)
{
    const auto& v = r.*f.member;
    if (f.write == Write::never)
        return;
    if constexpr (IsOptional<std::decay_t<decltype(v)>>::value) {
        if (f.write == Write::whenPresent && !v)
            return;
    }
    out[f.key] = writeValue(v);
}

template <class R, class T> void writeField(ordered_json&, const Checked<T>&, const R&) { }

} // namespace detail

template <class R, class... F> class Fields
{
public:
    constexpr explicit Fields(F... fields) : m_fields(fields...) { }

    // The record from `o`, field by field in table order.
    R read(const ordered_json& o) const
    {
        R r;
        std::apply([&](const auto&... f) { (detail::readField(o, f, r), ...); }, m_fields);
        return r;
    }

    // An object with the keys of the table that are written, in table order.
    ordered_json write(const R& r) const
    {
        ordered_json out = ordered_json::object();
        std::apply([&](const auto&... f) { (detail::writeField(out, f, r), ...); }, m_fields);
        return out;
    }

private:
    std::tuple<F...> m_fields;
};

template <class R, class... F> constexpr Fields<R, F...> fields(F... f)
{
    return Fields<R, F...>(f...);
}

} // namespace json
