#include "presentation/componants/row_pictures.h"

#include "data/sources/images/image_cache.h"

#include <QAbstractItemView>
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
    m_waiting.insert(url, { QPersistentModelIndex(index) });
    ImageCache::instance().load(url, m_context, [this, url](const QImage& loaded) {
        if (loaded.isNull())
            m_failed.insert(url);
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
