#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The rules that the audio block, the document link and the document reader share with no widget
// in sight: speeds and their labels, times, document titles and which addresses may be opened.
namespace lesson_media {
// The speeds the keyboard steps through (`<` and `>`), slowest first.
inline constexpr double slowestSpeed = 0.25;
inline constexpr double fastestSpeed = 2.0;
inline constexpr double speedStep = 0.25;

// The speed after a tap on the speed label: 1 → 1.5 → 2 → 1; 0.5 also goes to 1; any other value
// stays.
double nextSpeed(double speed);
// One keyboard step slower or faster, kept between the slowest and the fastest speed.
double stepSpeed(double speed, int steps);
// "x" and the speed: without decimals when whole (x1, x2), otherwise with its decimals (x1.5, x0.75).
QString speedLabel(double speed);
// A playing time as the seek bar shows it: m:ss, or h:mm:ss from an hour on.
QString timeText(qint64 ms);

// The title of a document block: what follows the last "/" of its address (all of it when there is
// no "/"; empty when there is no address).
QString documentTitle(const std::optional<QString>& content);
// A document the reader shows in the window: its path ends in ".pdf", in any letter case.
bool isPdf(const QUrl& url);
// Documents and media are fetched or handed to the system only over http or https, from a host.
bool isOpenable(const QUrl& url);
} // namespace lesson_media
