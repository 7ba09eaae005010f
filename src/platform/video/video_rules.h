#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The plain rules of video playback, kept apart from the players so that they are tested alone.
namespace video {

// The YouTube site's domain name: an address that contains it, as written, is a YouTube video.
// The short-link domain does not count, and neither does the name written with capitals.
bool isYoutubeAddress(const QString& address);

// The 11-character video id of a YouTube address, after trimming blanks: a watch address with the
// id as its "v" value (on youtube.com, with or without "www.", "m." or "music."), a shorts address,
// or an embed address (also on the privacy-enhanced embed domain). Nothing for anything else.
std::optional<QString> youtubeId(const QString& address);

// The privacy-enhanced embed page of a video: it starts by itself and shows no other channels'
// videos at its end.
QUrl youtubeEmbedUrl(const QString& id);

// The text shown for a failure to open or initialise a video, from the failure's text form.
QString errorMessage(const QString& errorText);

// A media failure in its text form: the kind of failure, the media back-end's description, and
// what a known description means where it does not say it in words that the message table
// recognises (an HTTP refusal, a connection that broke off).
QString failureText(const QString& kind, const QString& description);

// The players' own failures, in their text form ("Exception: " and the message).
QString emptyAddressError();
QString timeoutError();

// The playback speeds of the speed menu, and a speed's label there ("1.0x").
inline constexpr double speeds[] = { 0.25, 0.5, 1.0, 1.5, 2.0 };
QString speedLabel(double speed);

} // namespace video
