/*
 * Pure functions for playback speeds, time labels and document addresses. They hold no state and
 * each result depends on the arguments alone, so they can be called in any order. The two speed
 * changers differ: one cycles through fixed values, the other moves along an even grid between two
 * limits.
 */
#include "domain/models/lesson/lesson_media.h"

#include <algorithm>
#include <cmath>

namespace lesson_media {

double nextSpeed(double speed)
{
    // Comparing doubles with == works here because 0.5, 1, 1.5 and 2 are all exact in binary.
    if (speed == 1.0)
        return 1.5;
    if (speed == 1.5)
        return 2.0;
    if (speed == 2.0 || speed == 0.5)
        return 1.0;
    return speed;
}

double stepSpeed(double speed, int steps)
{
    // NaN would pass through the rounding and the clamp, so a non-finite speed restarts from
    // normal speed.
    if (!std::isfinite(speed))
        speed = 1.0;
    // Onto the grid of steps first, so an odd stored value still moves by whole steps.
    const double onGrid = std::round(speed / speedStep) * speedStep;
    // For example, 1.1 with one step snaps to 1.0 and gives 1.25, while 2.0 with one step stays at
    // 2.0.
    return std::clamp(onGrid + steps * speedStep, slowestSpeed, fastestSpeed);
}

QString speedLabel(double speed)
{
    if (speed == std::floor(speed))
        return QStringLiteral("x") + QString::number(static_cast<qint64>(speed));
    // Two decimals at most, trailing zeros dropped: 1.5 gives x1.5, 0.75 gives x0.75.
    QString text = QString::number(speed, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    return QStringLiteral("x") + text;
}

QString timeText(qint64 ms)
{
    // Negative times count as zero and part seconds are dropped: 3725999 ms is 3725 s, shown as
    // 1:02:05.
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

QString documentTitle(const std::optional<QString>& content)
{
    if (!content)
        return {};
    // Without a "/" lastIndexOf gives -1, so mid starts at 0 and returns the whole text.
    return content->mid(content->lastIndexOf(u'/') + 1);
}

bool isPdf(const QUrl& url)
{
    // Only the path is tested, so a query after ".pdf" does not matter.
    return url.path().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool isOpenable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace lesson_media
