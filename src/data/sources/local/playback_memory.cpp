/*
 * Remembers where each media block was left, in a StoredList, and one playback speed for all of
 * them, directly in CacheHelper. A position counts only together with the url it was saved for.
 */
#include "data/sources/local/playback_memory.h"

#include "data/sources/local/cache_helper.h"
#include "data/sources/local/stored_list.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

const QString kPositionsKey = QStringLiteral("playbackPositions");
const QString kSpeedKey = QStringLiteral("playbackSpeed");

// {"k": key, "u": url, "p": milliseconds} per block.
const StoredList& positions()
{
    static const StoredList list(kPositionsKey, "k", PlaybackMemory::limit, [](const json& entry) {
        return entry.value("u", json()).is_string() && entry.value("p", json()).is_number_integer();
    });
    return list;
}
} // namespace

QString PlaybackMemory::blockKey(const QString& lessonId, int index)
{
    // Block 3 of lesson "42" gets the key "42#3".
    return lessonId + QLatin1Char('#') + QString::number(index);
}

qint64 PlaybackMemory::position(const QString& key, const QString& url)
{
    const std::optional<json> entry = positions().find(key.toStdString());
    // Another url under the same key means the block's media was replaced, so the old position no
    // longer applies.
    if (!entry || (*entry)["u"] != url.toStdString())
        return 0;
    return std::max<qint64>(0, (*entry)["p"].get<qint64>());
}

void PlaybackMemory::remember(const QString& key, const QString& url, qint64 positionMs, qint64 durationMs)
{
    if (key.isEmpty())
        return;
    const std::string k = key.toStdString();
    // A duration of 0 or less is treated as unknown and never counts as the end. Positions near
    // either end are removed, so position() returns 0 and playback starts over.
    const bool atEnd = durationMs > 0 && positionMs >= durationMs - endMarginMs;
    if (atEnd || positionMs < minimumMs)
        positions().remove(k);
    else
        positions().put(json { { "k", k }, { "u", url.toStdString() }, { "p", positionMs } });
}

void PlaybackMemory::forget(const QString& key)
{
    positions().remove(key.toStdString());
}

double PlaybackMemory::speed()
{
    bool ok = false;
    // The speed is kept as text because the store has no type for fractions. An absent key gives
    // empty text, the conversion fails and 1.0 is used.
    const double stored = CacheHelper::loadData(kSpeedKey).toString().toDouble(&ok);
    return ok && std::isfinite(stored) && stored >= 0.25 && stored <= 2.0 ? stored : 1.0;
}

void PlaybackMemory::setSpeed(double speed)
{
    // A value out of range, or NaN, is ignored and the stored speed stays.
    if (std::isfinite(speed) && speed >= 0.25 && speed <= 2.0)
        CacheHelper::saveData(kSpeedKey, QString::number(speed));
}
