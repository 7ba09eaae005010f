#include "presentation/screens/courses/widgets/course_item_delegate.h"

#include "core/utils/paging_controller.h"
#include "data/sources/images/image_cache.h"
#include "domain/models/courses/course.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/item_list_view.h"
#include "presentation/shared/course_item.h"

#include <QAbstractItemView>
#include <QPainter>

CourseItemDelegate::CourseItemDelegate(QObject* parent) : QStyledItemDelegate(parent) { }

QSize CourseItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return { option.rect.width() > 0 ? option.rect.width() : ui::dp(400),
             ui::dp(CourseItem::rowHeightUnits) };
}

void CourseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The rows are read in place from the paging controller; no copy per paint.
    const auto* model = dynamic_cast<const PagingController<Course>*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount())
        return;
    const Course& course = model->itemAt(index.row());
    if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
        m_view = view;
    ++m_painted;

    const QString url = CourseItem::coverUrl(course);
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
    CourseItem::paint(*painter, option.rect, CourseItem::textsOf(course), cover, state, option.direction,
                      hovered);
    ItemListView::paintFocus(*painter, option, CourseItem::cardRect(option.rect), 12);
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
