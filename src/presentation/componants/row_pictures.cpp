/*
 * Supplies remote images to rows while they are painted, with the drawing helpers for them.
 * picture() answers from the shared cache, or starts one load per address and records the asking
 * row in m_waiting. The load's callback empties that entry and has the last seen view repaint
 * those rows, which then ask again. A null result puts the address in m_failed, which picture()
 * and state() consult before the cache.
 */
#include "presentation/componants/row_pictures.h"

#include "data/sources/images/image_cache.h"
#include "presentation/componants/app_icons.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>

QImage RowPictures::picture(const QString& url, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
        m_view = view;
    if (url.isEmpty() || m_failed.contains(url))
        return {};
    QImage image = ImageCache::instance().cached(url);
    if (!image.isNull())
        return image;
    auto it = m_waiting.find(url);
    if (it != m_waiting.end()) {
        if (!it->contains(index))
            it->append(index);
        return {};
    }
    // The row is registered before the load starts, so the callback finds it even if it runs at
    // once.
    m_waiting.insert(url, { QPersistentModelIndex(index) });
    ImageCache::instance().load(url, m_context, [this, url](const QImage& loaded) {
        if (loaded.isNull())
            m_failed.insert(url);
        // take() also removes the entry, so a picture no longer in the cache can be requested
        // again.
        const QList<QPersistentModelIndex> rows = m_waiting.take(url);
        if (!m_view)
            return;
        for (const QPersistentModelIndex& row : rows)
            if (row.isValid())
                m_view->update(row);
    });
    return {};
}

RowPictures::State RowPictures::state(const QString& url) const
{
    if (url.isEmpty())
        return State::none;
    if (m_failed.contains(url))
        return State::failed;
    return ImageCache::instance().cached(url).isNull() ? State::loading : State::loaded;
}

namespace row_paint {

QPixmap icon(QPainter& p, const QString& name, const QColor& color, int side)
{
    // At a ratio of 1.5, a side of 24 gives a 36 pixel pixmap that still measures 24 logical
    // units.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = AppIcons::pixmap(name, color, qRound(side * dpr));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

void iconAt(QPainter& p, const QString& name, const QColor& color, int side, const QPointF& centre)
{
    const QPixmap pixmap = icon(p, name, color, side);
    p.drawPixmap(QRectF(centre - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), pixmap,
                 QRectF(pixmap.rect()));
}

void cover(QPainter& p, const QRectF& box, const QImage& image)
{
    // A 400x200 image over a 100x100 box becomes 200x100 and starts 50 to its left. No clip is set
    // here; coverShape() sets one.
    const QSizeF shown = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), image);
}

void coverShape(QPainter& p, const QPainterPath& shape, const QImage& image)
{
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    cover(p, shape.boundingRect(), image);
    p.restore();
}

} // namespace row_paint
