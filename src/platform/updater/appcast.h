#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

// One release announced by the update feed (a Sparkle RSS item).
struct AppcastItem
{
    QString title;
    // The dotted release number the client compares with its own version ("1.10.0").
    QString version;
    // The number shown to people; the version when the feed gives none.
    QString shortVersion;
    // The release notes as the feed gives them (HTML from the item's <description>).
    QString releaseNotes;
    QUrl downloadUrl;
    qint64 length = 0;
    // The Ed25519 signature of the download; checked before anything downloaded is run.
    QString edSignature;
};

// Reading of "appcast.xml": RSS 2.0 whose items carry `sparkle:version`,
// `sparkle:shortVersionString` and `sparkle:edSignature`, either as attributes of the enclosure
// or as elements of the item.
namespace Appcast {
inline constexpr char sparkleNamespace[] = "http://www.andymatuschak.org/xml-namespaces/sparkle";

// The operating system this client runs on, as `sparkle:os` names it ("windows", "linux", "macos").
QString currentOs();

// The items that name a version, in feed order; nothing when the XML is malformed. Items
// without a usable version, or whose enclosure is for another operating system, are skipped.
std::optional<std::vector<AppcastItem>> parse(const QByteArray& xml, QString* error = nullptr);

// Compares dotted versions component by component as numbers (1.10.0 > 1.9.2, 1.0 == 1.0.0).
// A component with a suffix sorts before the plain number ("2b1" < "2"). Returns <0, 0 or >0.
int compareVersions(const QString& a, const QString& b);
// True when the text starts with a digit, as every version the client compares must.
bool isVersion(const QString& text);

// The newest item strictly newer than `current` whose version is not in `excluded`, if any.
std::optional<AppcastItem> newestAfter(const std::vector<AppcastItem>& items, const QString& current,
                                       const QStringList& excluded = {});
// The release notes as plain text: tags dropped, list items on their own lines, entities decoded.
QString plainNotes(const QString& html);
} // namespace Appcast
