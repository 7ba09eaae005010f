#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/course.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

// Paints each course of a paged course list as a CourseItem row, without a widget per row, from
// the roles below (bindRoles gives them to a paging controller of courses). Covers come from the
// image cache: a placeholder is painted until a cover arrives, then only the rows showing that
// cover are repainted (the view is the one that last asked for a paint).
class CourseItemDelegate : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        textsRole = Qt::UserRole + 1, // CourseItem::Texts: what the row shows, price included
        coverRole, // the cover's address, "" when the course has none
    };
    static void bindRoles(PagingController<Course>& controller);

    explicit CourseItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Rows painted since creation (benchmarks).
    quint64 paintedRows() const { return m_painted; }

private:
    mutable RowPictures m_covers { this };
    mutable quint64 m_painted = 0;
};
