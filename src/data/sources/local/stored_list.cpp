/*
 * Reads and rewrites one JSON array held as text under a single store key. Each operation loads
 * the whole array anew, so no list is cached between calls, and a change is written back whole.
 */
#include "data/sources/local/stored_list.h"

#include "data/sources/local/cache_helper.h"

StoredList::json StoredList::load() const
{
    const QVariant stored = CacheHelper::loadData(m_storeKey);
    // A missing or non-text value gives an empty list.
    if (stored.typeId() != QMetaType::QString)
        return json::array();
    // With exceptions off, bad text parses to a discarded value, which fails the array test below.
    json list = json::parse(stored.toString().toStdString(), nullptr, false);
    if (!list.is_array())
        return json::array();
    json kept = json::array();
    // The object test must come first, since value() throws on other types; m_valid therefore only
    // sees objects whose id is text.
    for (json& entry : list)
        if (entry.is_object() && entry.value(m_idField, json()).is_string() && m_valid(entry))
            kept.push_back(std::move(entry));
    return kept;
}

void StoredList::store(const json& list) const
{
    if (list.empty())
        CacheHelper::removeData(m_storeKey);
    else
        CacheHelper::saveData(m_storeKey, QString::fromStdString(list.dump()));
}

std::optional<StoredList::json> StoredList::find(const std::string& id) const
{
    for (json& entry : load())
        if (entry[m_idField] == id)
            return std::move(entry);
    return std::nullopt;
}

void StoredList::put(json entry) const
{
    json list = load();
    // Copied before the entry is moved into the list.
    const json id = entry[m_idField];
    for (auto it = list.begin(); it != list.end();)
        it = (*it)[m_idField] == id ? list.erase(it) : it + 1;
    list.push_back(std::move(entry));
    while (list.size() > static_cast<std::size_t>(m_limit))
        list.erase(list.begin());
    store(list);
}

void StoredList::remove(const std::string& id) const
{
    json list = load();
    const std::size_t before = list.size();
    for (auto it = list.begin(); it != list.end();)
        it = (*it)[m_idField] == id ? list.erase(it) : it + 1;
    if (list.size() != before)
        store(list);
}
