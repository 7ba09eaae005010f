/*
 * Reads an update feed in RSS form and picks the release to offer. parse() walks the document and
 * hands item elements to readItem(), which fills an AppcastItem or rejects it for a foreign system
 * or an unusable version. newestAfter() chooses among the results with compareVersions(), and
 * plainNotes() reduces HTML notes to lines of text. parse() and readItem() advance the same XML
 * reader, so each must leave it where the other expects it. An XML error anywhere discards the
 * whole feed, while an unsuitable item is merely left out.
 */
#include "platform/updater/appcast.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
struct Component
{
    qint64 number = 0;
    QString suffix;
};

// Splits one dot-separated part into its leading number and the rest: "2b1" gives 2 and "b1", "10"
// gives 10 and an empty suffix, "rc" gives 0 and "rc".
Component component(QStringView text)
{
    Component c;
    qsizetype i = 0;
    // At most 18 digits are taken, because any 18-digit number fits in a qint64. Further digits go
    // into the suffix instead of overflowing.
    while (i < text.size() && text.at(i).isDigit() && i < 18) {
        c.number = c.number * 10 + text.at(i).digitValue();
        ++i;
    }
    c.suffix = text.mid(i).toString();
    return c;
}

bool isSparkle(const QXmlStreamReader& xml, QLatin1String name)
{
    // Compares the namespace URI and not the prefix, since a feed may bind any prefix to it.
    return xml.namespaceUri() == QLatin1String(Appcast::sparkleNamespace) && xml.name() == name;
}

// Parses one <item>; the reader stands on its start element and ends on its end element.
std::optional<AppcastItem> readItem(QXmlStreamReader& xml)
{
    AppcastItem item;
    bool enclosureFound = false;
    bool wrongOs = false;
    // Each branch has to consume its element up to the end tag. Otherwise the next call would step
    // into that element's children and take them for children of the item.
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("title")) {
            item.title = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1String("version"))) {
            item.version = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1String("shortVersionString"))) {
            item.shortVersion = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1String("edSignature"))) {
            item.edSignature = xml.readElementText().trimmed();
        } else if (xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("description")) {
            // Notes may contain unescaped HTML elements. Their text is included here, whereas
            // readElementText() without this option raises an error on a child element, which
            // makes parse() reject the feed.
            item.releaseNotes = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("enclosure")
                   && !enclosureFound) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString ns = QLatin1String(Appcast::sparkleNamespace);
            const QString os = attributes.value(ns, QLatin1String("os")).toString().trimmed();
            // An enclosure without an os attribute suits every system. One for another system is
            // passed over and the search goes on, so the first suitable enclosure wins.
            if (!os.isEmpty() && os.compare(Appcast::currentOs(), Qt::CaseInsensitive) != 0) {
                wrongOs = true;
            } else {
                enclosureFound = true;
                wrongOs = false;
                item.downloadUrl = QUrl(attributes.value(QLatin1String("url")).toString().trimmed());
                // A missing or malformed length becomes 0.
                item.length = attributes.value(QLatin1String("length")).toLongLong();
                // Attributes replace what child elements set earlier in the item. A child element
                // that comes after the enclosure replaces the value in turn.
                if (attributes.hasAttribute(ns, QLatin1String("version")))
                    item.version = attributes.value(ns, QLatin1String("version")).toString().trimmed();
                if (attributes.hasAttribute(ns, QLatin1String("shortVersionString")))
                    item.shortVersion
                        = attributes.value(ns, QLatin1String("shortVersionString")).toString().trimmed();
                if (attributes.hasAttribute(ns, QLatin1String("edSignature")))
                    item.edSignature
                        = attributes.value(ns, QLatin1String("edSignature")).toString().trimmed();
            }
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Rejected only when enclosures exist and all are for other systems. An item with no enclosure
    // passes, and its downloadUrl was then never set here.
    if (wrongOs && !enclosureFound)
        return std::nullopt;
    if (!Appcast::isVersion(item.version))
        return std::nullopt;
    if (item.shortVersion.isEmpty())
        item.shortVersion = item.version;
    return item;
}
} // namespace

namespace Appcast {

QString currentOs()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

bool isVersion(const QString& text)
{
    return !text.isEmpty() && text.at(0).isDigit() && text.size() <= 64;
}

int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A missing part counts as 0 without a suffix, so "1.2" equals "1.2.0". Parts compare as
        // numbers, which puts "1.10" after "1.9".
        const Component x = i < left.size() ? component(left.at(i)) : Component {};
        const Component y = i < right.size() ? component(right.at(i)) : Component {};
        if (x.number != y.number)
            return x.number < y.number ? -1 : 1;
        if (x.suffix == y.suffix)
            continue;
        // A pre-release ("2b1") comes before the release ("2").
        if (x.suffix.isEmpty())
            return 1;
        if (y.suffix.isEmpty())
            return -1;
        // Two different suffixes on the same number compare as plain text, so "2b1" comes before
        // "2rc1".
        return x.suffix < y.suffix ? -1 : 1;
    }
    return 0;
}

std::optional<std::vector<AppcastItem>> parse(const QByteArray& data, QString* error)
{
    QXmlStreamReader xml(data);
    std::vector<AppcastItem> items;
    bool sawRss = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Feeds have no use for a DTD, and refusing one keeps entity tricks out.
        if (xml.isDTD()) {
            xml.raiseError(QStringLiteral("a document type declaration is not accepted"));
            break;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("rss")) {
            sawRss = true;
        } else if (xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty()) {
            // After an XML error readItem() may still return a partly filled item. That does no
            // harm, because the error check after the loop then discards the whole list.
            if (auto item = readItem(xml))
                items.push_back(std::move(*item));
        }
    }
    // A valid feed without usable items yields an empty list, which callers can tell from the
    // nothing returned for a broken feed.
    if (xml.hasError() || !sawRss) {
        if (error)
            *error = xml.hasError() ? xml.errorString() : QStringLiteral("not an RSS feed");
        return std::nullopt;
    }
    return items;
}

std::optional<AppcastItem> newestAfter(const std::vector<AppcastItem>& items, const QString& current,
                                       const QStringList& excluded)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        // Exclusion matches the version text exactly, so excluding "1.2" does not exclude "1.2.0",
        // although the two compare as equal.
        if (compareVersions(item.version, current) <= 0 || excluded.contains(item.version))
            continue;
        // Feed order does not matter: with current 1.4 and items 1.5, 1.10 and 1.3 the result is
        // 1.10. Of equal versions the first one listed is kept.
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

QString plainNotes(const QString& html)
{
    // Only structure is kept: the notes come from the network and are shown as text, never as
    // markup that could load anything.
    QString text = html;
    static const QRegularExpression breaks(QStringLiteral("<\\s*(br|/p|/h[1-6]|/li|/div)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression items(QStringLiteral("<\\s*li\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Line breaks and bullets must be put in before the remaining tags are removed, as they are
    // derived from those tags. "<li>One</li><li>Two</li>" becomes "• One" and "• Two" on separate
    // lines.
    text.replace(breaks, QStringLiteral("\n"));
    text.replace(items, QStringLiteral("• "));
    text.remove(tags);
    // Entities are decoded after the tags are gone, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>"; the result must therefore be displayed as plain text. "&amp;" comes last
    // so that "&amp;lt;" yields "&lt;" and is not decoded twice.
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&nbsp;"), QLatin1String(" "))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // Collapses runs of whitespace and trims the ends, so indentation in the feed disappears
        // and blank lines are dropped.
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(u'\n');
}

} // namespace Appcast
