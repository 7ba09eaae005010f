#pragma once

#include <QString>

// What the players remember between sessions, in the store: where each lesson block's video or
// audio was left (a bounded list, the oldest forgotten first) and the last playback speed chosen.
// A block played to its end is forgotten, so it starts from the beginning next time.
class PlaybackMemory
{
public:
    // At most this many positions are kept.
    static constexpr int limit = 300;
    // A position this close to the end counts as played to the end.
    static constexpr qint64 endMarginMs = 3000;
    // Positions under this are not worth resuming.
    static constexpr qint64 minimumMs = 5000;

    // The key of one block of a lesson.
    static QString blockKey(const QString& lessonId, int index);

    // Where the block at `key` was left, when it last played `url`; 0 when there is nothing to
    // resume.
    static qint64 position(const QString& key, const QString& url);
    // Keeps where the block was left; a position at the end (or near the start) forgets the block.
    static void remember(const QString& key, const QString& url, qint64 positionMs, qint64 durationMs);
    static void forget(const QString& key);

    // The last chosen playback speed (1 when none was chosen, or the stored value is not a speed).
    static double speed();
    static void setSpeed(double speed);
};
