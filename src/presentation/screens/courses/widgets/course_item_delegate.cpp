#include "presentation/screens/courses/widgets/course_item_delegate.h"

#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/shared/course_item.h"

#include <QAbstractItemView>
#include <QPainter>

void CourseItemDelegate::bindRoles(PagingController<Course>& controller)
{
    controller.setRole(textsRole,
                       [](const Course& c) { return QVariant::fromValue(CourseItem::textsOf(c)); });
    controller.setRole(coverRole, [](const Course& c) { return CourseItem::coverUrl(c); });
}

CourseItemDelegate::CourseItemDelegate(QObject* parent) : ListItemDelegate(CourseItem::rowHeightUnits, parent)
{ }

QSize CourseItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width() > 0 ? option.rect.width() : ui::dp(400),
             ui::dp(CourseItem::rowHeightUnits) };
}

void CourseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QVariant texts = index.data(textsRole);
    if (!texts.canConvert<CourseItem::Texts>())
        return;
    if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
        m_view = view;
    ++m_painted;

    const QString url = index.data(coverRole).toString();
    QImage cover;
    CourseItem::Cover state = CourseItem::Cover::failed;
    if (!url.isEmpty() && !m_failed.contains(url)) {
        cover = ImageCache::instance().cached(url);
        if (cover.isNull()) {
            state = CourseItem::Cover::loading;
            requestCover(url, index);
        } else {
            state = CourseItem::Cover::loaded;
        }
    }
    const bool hovered = option.state & QStyle::State_MouseOver;
    CourseItem::paint(*painter, option.rect, texts.value<CourseItem::Texts>(), cover, state, option.direction,
                      hovered);
    paintFocus(*painter, option, index, CourseItem::cardRect(option.rect), 12);
}

void CourseItemDelegate::requestCover(const QString& url, const QModelIndex& index) const
{
    auto it = m_waiting.find(url);
    if (it != m_waiting.end()) {
        if (!it->contains(index))
            it->append(index);
        return;
    }
    m_waiting.insert(url, { QPersistentModelIndex(index) });
    auto* self = const_cast<CourseItemDelegate*>(this);
    ImageCache::instance().load(url, self, [self, url](const QImage& image) {
        if (image.isNull())
            self->m_failed.insert(url);
        const QList<QPersistentModelIndex> rows = self->m_waiting.take(url);
        if (!self->m_view)
            return;
        for (const QPersistentModelIndex& row : rows)
            if (row.isValid())
                self->m_view->update(row);
    });
}
