/*
 * Draws bundled SVG shapes in a single colour and keeps the results in QPixmapCache. A QIcon made
 * here holds only a name and a colour: each paint works out the device pixels it needs and comes
 * back through AppIcons::pixmap, which renders on a cache miss. Rendering and the existence test
 * share path(), so they agree on which file a name means.
 */
#include "presentation/componants/app_icons.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcIcons, "academy.icons")

namespace {

class ColoredIconEngine : public QIconEngine
{
public:
    ColoredIconEngine(QString name, QColor color) : m_name(std::move(name)), m_color(std::move(color)) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The smaller side is centred in the rectangle and rendered in device pixels: a 30x24
        // rectangle at ratio 1.5 asks for 36 pixels and draws them 24 units wide, 3 units in from
        // the left.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        QPixmap pm = pixmap(QSize(int(side * dpr), int(side * dpr)), mode, state);
        pm.setDevicePixelRatio(dpr);
        const QRect target(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side,
                           side);
        painter->drawPixmap(target, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = m_color;
        // Scales the colour's own alpha, so a translucent icon fades further (0.5 becomes 0.19);
        // the new alpha also gives the disabled form its own cache key.
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        return AppIcons::pixmap(m_name, c, qMin(size.width(), size.height()));
    }

    QIconEngine* clone() const override { return new ColoredIconEngine(m_name, m_color); }
    QString key() const override { return QStringLiteral("academy-colored"); }

private:
    QString m_name;
    QColor m_color;
};
} // namespace

QString AppIcons::path(const QString& iconName)
{
    // A picture of the bundle named by its whole path (the group-link glyphs under images/).
    if (iconName.startsWith(QLatin1String(":/")))
        return iconName;
    return QStringLiteral(":/assets/icons/") + iconName + QStringLiteral(".svg");
}

bool AppIcons::exists(const QString& iconName)
{
    return QFile::exists(path(iconName));
}

QPixmap AppIcons::pixmap(const QString& iconName, const QColor& color, int pixelSize)
{
    if (pixelSize <= 0)
        return {};
    // The toolkit's pixmap cache is bounded and released with the application.
    const QString key = QStringLiteral("icon|") + iconName + u'|' + QString::number(color.rgba(), 16) + u'|'
        + QString::number(pixelSize);
    QPixmap hit;
    if (QPixmapCache::find(key, &hit))
        return hit;

    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path(iconName));
    // An unknown name leaves the image transparent, yet it is cached below like the others, so a
    // cache hit does not repeat the warning.
    if (!renderer.isValid()) {
        qCWarning(lcIcons) << "unknown icon" << iconName;
    } else {
        // Lives only in this branch, so painting has ended before the image becomes a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&p, QRectF(0, 0, pixelSize, pixelSize));
        // The shapes are black: keep their coverage and replace the colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    const QPixmap result = QPixmap::fromImage(image);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon AppIcons::icon(const QString& iconName, const QColor& color)
{
    return QIcon(new ColoredIconEngine(iconName, color));
}
