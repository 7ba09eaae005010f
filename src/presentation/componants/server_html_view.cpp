#include "presentation/componants/server_html_view.h"

#include "configration.h"
#include "data/sources/images/image_cache.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcServerHtml, "academy.html")

// The view's document. A plain QTextDocument reads a resource from the local disk itself whenever
// its view yields none (a path such as "/dev/zero" would be read, forever); this one asks the
// view alone.
class ServerHtmlView::Document : public QTextDocument
{
public:
    explicit Document(ServerHtmlView* view) : QTextDocument(view), m_view(view) { }

protected:
    QVariant loadResource(int type, const QUrl& name) override { return m_view->loadResource(type, name); }

private:
    ServerHtmlView* m_view;
};

namespace {
// Gives every picture of `doc` the address it may be loaded from, or none at all. Qt's image
// handling reads a picture's name from the disk when no picture comes for it (and looks there for
// "@2x" variants), so no local path or share may stay a picture's name.
void settlePictureNames(QTextDocument* doc)
{
    std::vector<std::pair<QTextFragment, QString>> renames;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QString name = fragment.charFormat().toImageFormat().name();
            const std::optional<QUrl> source = ServerHtmlView::allowedSource(QUrl(name));
            const QString settled = source ? source->toString() : QString();
            if (settled != name)
                renames.emplace_back(fragment, settled);
        }
    for (const auto& [fragment, name] : renames) {
        QTextImageFormat format = fragment.charFormat().toImageFormat();
        format.setName(name);
        QTextCursor cursor(doc);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

// What stands for a picture that is not (or not yet) there: nothing to see, and never a reason for
// Qt to look for the picture elsewhere.
QImage placeholder()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
} // namespace

ServerHtmlView::ServerHtmlView(QWidget* parent) : QTextBrowser(parent)
{
    setDocument(new Document(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (isOpenableLink(url))
            m_linkHandler ? m_linkHandler(url) : void(QDesktopServices::openUrl(url));
        else
            qCDebug(lcServerHtml) << "link not followed:" << url.scheme();
    });
}

void ServerHtmlView::setServerHtml(const QString& html)
{
    m_requested.clear();
    // The HTML is read into a document of its own, and its pictures' names are settled, before the
    // view lays anything out.
    auto* doc = new Document(this);
    doc->setDefaultFont(font());
    doc->setHtml(html);
    settlePictureNames(doc);
    // The document shown before is this view's child: the view deletes it.
    setDocument(doc);
}

bool ServerHtmlView::isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http")
        || scheme == QLatin1String("mailto");
}

std::optional<QUrl> ServerHtmlView::allowedSource(const QUrl& name)
{
    if (!name.isValid() || name.isEmpty())
        return std::nullopt;
    const QString written = name.toString();
    // A backslash is a Windows path or share in disguise; no server address needs one.
    if (written.contains(u'\\') || name.path().contains(u'\\'))
        return std::nullopt;
    if (name.scheme() == QLatin1String("qrc"))
        return name;
    // Relative addresses belong to the academy's host, as on a web page of that host.
    const QUrl resolved = name.isRelative() ? QUrl(AppConfiguration::hostRoot()).resolved(name) : name;
    // The same rule as the academy's own address: https anywhere, plain http on loopback only.
    if (!AppConfiguration::checkApiBase(resolved.toString()).isEmpty())
        return std::nullopt;
    return resolved;
}

QVariant ServerHtmlView::loadResource(int type, const QUrl& name)
{
    const bool picture = type == QTextDocument::ImageResource;
    const std::optional<QUrl> source = allowedSource(name);
    if (!source) {
        if (!name.isEmpty())
            qCDebug(lcServerHtml) << "resource refused:" << name.scheme();
        return picture ? QVariant(placeholder()) : QVariant();
    }
    if (source->scheme() == QLatin1String("qrc")) {
        QFile file(QLatin1Char(':') + source->path());
        if (!file.open(QIODevice::ReadOnly))
            return picture ? QVariant(placeholder()) : QVariant();
        const QByteArray bytes = file.read(8 * 1024 * 1024);
        if (!picture)
            return bytes;
        const QImage image = QImage::fromData(bytes);
        return image.isNull() ? placeholder() : image;
    }
    // Only pictures are fetched, and only through the image cache (its size limits included).
    if (!picture)
        return {};
    const QString address = source->toString();
    if (const QImage cached = ImageCache::instance().cached(address); !cached.isNull())
        return cached;
    if (!m_requested.contains(name)) {
        m_requested.insert(name);
        ImageCache::instance().load(address, this,
                                    [this, name](const QImage& image) { pictureArrived(name, image); });
    }
    return placeholder();
}

void ServerHtmlView::pictureArrived(const QUrl& name, const QImage& image)
{
    if (image.isNull())
        return;
    // A picture wider than the view is shown at the view's width.
    const int width = viewport()->width();
    const QImage shown
        = width > 0 && image.width() > width ? image.scaledToWidth(width, Qt::SmoothTransformation) : image;
    document()->addResource(QTextDocument::ImageResource, name, shown);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}
