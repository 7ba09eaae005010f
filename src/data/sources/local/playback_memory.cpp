#include "data/sources/local/playback_memory.h"

#include "data/sources/local/cache_helper.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

const QString kPositionsKey = QStringLiteral("playbackPositions");
const QString kSpeedKey = QStringLiteral("playbackSpeed");

// [{"k": key, "u": url, "p": milliseconds}, ...], the most recent last.
json loadPositions()
{
    const QVariant stored = CacheHelper::loadData(kPositionsKey);
    if (stored.typeId() != QMetaType::QString)
        return json::array();
    json list = json::parse(stored.toString().toStdString(), nullptr, false);
    if (!list.is_array())
        return json::array();
    json kept = json::array();
    for (json& entry : list)
        if (entry.is_object() && entry.value("k", json()).is_string() && entry.value("u", json()).is_string()
            && entry.value("p", json()).is_number_integer())
            kept.push_back(std::move(entry));
    return kept;
}

void storePositions(const json& list)
{
    CacheHelper::saveData(kPositionsKey, QString::fromStdString(list.dump()));
}

void eraseKey(json& list, const std::string& key)
{
    for (auto it = list.begin(); it != list.end();)
        it = (*it)["k"] == key ? list.erase(it) : it + 1;
}
} // namespace

QString PlaybackMemory::blockKey(const QString& lessonId, int index)
{
    return lessonId + QLatin1Char('#') + QString::number(index);
}

qint64 PlaybackMemory::position(const QString& key, const QString& url)
{
    const std::string k = key.toStdString();
    for (const json& entry : loadPositions())
        if (entry["k"] == k)
            return entry["u"] == url.toStdString() ? std::max<qint64>(0, entry["p"].get<qint64>()) : 0;
    return 0;
}

void PlaybackMemory::remember(const QString& key, const QString& url, qint64 positionMs, qint64 durationMs)
{
    if (key.isEmpty())
        return;
    json list = loadPositions();
    const std::string k = key.toStdString();
    eraseKey(list, k);
    const bool atEnd = durationMs > 0 && positionMs >= durationMs - endMarginMs;
    if (!atEnd && positionMs >= minimumMs) {
        list.push_back(json { { "k", k }, { "u", url.toStdString() }, { "p", positionMs } });
        while (list.size() > static_cast<std::size_t>(limit))
            list.erase(list.begin());
    }
    storePositions(list);
}

void PlaybackMemory::forget(const QString& key)
{
    json list = loadPositions();
    const std::size_t before = list.size();
    eraseKey(list, key.toStdString());
    if (list.size() != before)
        storePositions(list);
}

double PlaybackMemory::speed()
{
    bool ok = false;
    const double stored = CacheHelper::loadData(kSpeedKey).toString().toDouble(&ok);
    return ok && std::isfinite(stored) && stored >= 0.25 && stored <= 2.0 ? stored : 1.0;
}

void PlaybackMemory::setSpeed(double speed)
{
    if (std::isfinite(speed) && speed >= 0.25 && speed <= 2.0)
        CacheHelper::saveData(kSpeedKey, QString::number(speed));
}
