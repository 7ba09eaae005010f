#pragma once

#include <QString>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// A bounded list of JSON entries kept in the store under one key, the most recent last, each named
// by the text under `idField`. Entries that do not pass `valid` (a damaged store) are dropped on
// reading. Putting an entry replaces the one of the same name and forgets the oldest beyond `limit`.
class StoredList
{
public:
    using json = nlohmann::json;

    StoredList(QString storeKey, const char* idField, int limit, std::function<bool(const json&)> valid)
        : m_storeKey(std::move(storeKey)), m_idField(idField), m_limit(limit), m_valid(std::move(valid))
    { }

    // The entry named `id`, if it is kept.
    std::optional<json> find(const std::string& id) const;
    // Keeps `entry` (named by its `idField`) as the most recent one.
    void put(json entry) const;
    // Forgets the entry named `id`; nothing is written when there was none.
    void remove(const std::string& id) const;

private:
    json load() const;
    void store(const json& list) const;

    QString m_storeKey;
    const char* m_idField;
    int m_limit;
    std::function<bool(const json&)> m_valid;
};
