/*
 * Holds the decisions of video playback that need no player: recognising addresses, building the
 * embed page's address, and wording failures and speed labels. youtubeId extracts an id that
 * youtubeEmbedUrl can turn into a page address. For failures, failureText adds a known meaning to
 * a back-end's description, in words that errorMessage can match when it chooses the text for the
 * user. The functions keep no state between calls.
 */
#include "platform/video/video_rules.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace video {

namespace {
const QRegularExpression kId(QStringLiteral("^[A-Za-z0-9_-]{11}$"));

bool isId(const QString& text)
{
    return kId.match(text).hasMatch();
}

// The first path segment after `prefix`, when it is an id ("/shorts/ID", "/embed/ID?…").
std::optional<QString> idAfter(const QString& path, const QString& prefix)
{
    // The prefix must end in a slash. For "/embed/ID/more" the rest is "ID/more" and its first
    // segment is "ID"; a bare "/embed/" leaves an empty segment, which is no id.
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QString id = path.mid(prefix.size()).section(u'/', 0, 0);
    return isId(id) ? std::optional(id) : std::nullopt;
}
} // namespace

// A substring test on the raw text, without parsing. True does not promise that youtubeId finds an
// id: a channel page passes here and yields nothing there.
bool isYoutubeAddress(const QString& address)
{
    return address.contains(QLatin1String("youtube.com"));
}

std::optional<QString> youtubeId(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    const QString host = url.host().toLower();
    const QString path = url.path();
    // Hosts are compared whole, so a longer name that merely contains "youtube.com" does not
    // count.
    const bool site = host == QLatin1String("youtube.com") || host == QLatin1String("www.youtube.com")
        || host == QLatin1String("m.youtube.com") || host == QLatin1String("music.youtube.com");
    const bool privateEmbed
        = host == QLatin1String("youtube-nocookie.com") || host == QLatin1String("www.youtube-nocookie.com");
    if (site && (path == QLatin1String("/watch") || path == QLatin1String("/watch/"))) {
        // A watch address is settled here: without a valid "v" value the answer is nothing, and
        // the path forms below are not tried.
        const QString id = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        return isId(id) ? std::optional(id) : std::nullopt;
    }
    if (site && host != QLatin1String("music.youtube.com"))
        if (auto id = idAfter(path, QStringLiteral("/shorts/")))
            return id;
    if (site || privateEmbed)
        return idAfter(path, QStringLiteral("/embed/"));
    return std::nullopt;
}

// The id is appended as it stands, so pass one that youtubeId returned; a "/" or "?" in it would
// change the address.
QUrl youtubeEmbedUrl(const QString& id)
{
    QUrl url(QStringLiteral("https://www.youtube-nocookie.com/embed/") + id);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("autoplay"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("rel"), QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("playsinline"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

QString errorMessage(const QString& errorText)
{
    const QString text = errorText.toLower();
    const auto has = [&text](const char* word) { return text.contains(QLatin1String(word)); };
    // The order of the tests matters because the first match wins: "connection timeout" gets the
    // connection message, not the timeout one. The tests use the lower-cased copy, while the
    // fallback shows the original text.
    if (has("network") || has("connection"))
        return QStringLiteral("خطأ في الاتصال بالإنترنت. تحقق من اتصالك وحاول مرة أخرى.");
    if (has("timeout"))
        return QStringLiteral("انتهت مهلة تحميل الفيديو. تحقق من سرعة الإنترنت.");
    if (has("format") || has("codec"))
        return QStringLiteral("تنسيق الفيديو غير مدعوم.");
    if (has("not found") || has("404"))
        return QStringLiteral("الفيديو غير موجود أو تم حذفه.");
    if (has("permission") || has("access"))
        return QStringLiteral("ليس لديك صلاحية لمشاهدة هذا الفيديو.");
    return QStringLiteral("حدث خطأ في تشغيل الفيديو: ") + errorText;
}

QString failureText(const QString& kind, const QString& description)
{
    struct Known
    {
        const char* description;
        // Has to contain a word that errorMessage tests for. "Forbidden", for example, gains "HTTP
        // 403, access denied", and "access" then leads to the permission message.
        const char* meaning;
    };
    // The descriptions of the network sources of the media back-ends (HTTP reason phrases and
    // transfer errors), lower-cased.
    static constexpr Known known[] = {
        { "not found", "HTTP 404" },
        { "forbidden", "HTTP 403, access denied" },
        { "unauthorized", "HTTP 401, access denied" },
        { "server sent bad data", "connection broken" },
        { "connection terminated", "connection broken" },
        { "could not connect", "connection refused" },
        { "could not resolve", "network unreachable" },
        { "timed out", "timeout" },
        { "could not determine type of stream", "unknown format" },
    };
    QString text = kind + QStringLiteral(": ") + description;
    const QString lower = description.toLower();
    // Only the description is searched, not the kind, and the first matching row wins. An unknown
    // description is returned without an addition.
    for (const Known& k : known)
        if (lower.contains(QLatin1String(k.description)))
            return text + QStringLiteral(" (") + QLatin1String(k.meaning) + u')';
    return text;
}

QString emptyAddressError()
{
    return QStringLiteral("Exception: URL الفيديو فارغ");
}

QString timeoutError()
{
    return QStringLiteral("Exception: انتهت مهلة تحميل الفيديو. تحقق من اتصال الإنترنت.");
}

QString speedLabel(double speed)
{
    // Four significant digits print 1.0 as "1", so ".0" is added to give "1.0x", while 0.25 stays
    // "0.25x". A number in exponent form is left alone.
    QString number = QString::number(speed, 'g', 4);
    if (!number.contains(u'.') && !number.contains(u'e'))
        number += QLatin1String(".0");
    return number + u'x';
}

} // namespace video
