/*
 * Supplies and paints the rows of a course list. bindRoles teaches the paging controller to answer
 * two roles from a Course, and paint reads them back through the model index, so the delegate
 * never handles a Course itself. The cover is looked up by its address at each paint and may still
 * be missing.
 */
#include "presentation/screens/courses/widgets/course_item_delegate.h"

#include "presentation/app/ui_scale.h"
#include "presentation/shared/course_item.h"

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
    // Until the view has given the row a width, 400 scaled units stand in for it; the height is
    // the same for every row.
    return { option.rect.width() > 0 ? option.rect.width() : ui::dp(400),
             ui::dp(CourseItem::rowHeightUnits) };
}

void CourseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QVariant texts = index.data(textsRole);
    // A row without texts is left blank and is not counted as painted.
    if (!texts.canConvert<CourseItem::Texts>())
        return;
    ++m_painted;

    const QString url = index.data(coverRole).toString();
    const QImage cover = m_covers.picture(url, option, index);
    // A null picture is told apart by its state: loading shows as loading, and anything else
    // counts as failed.
    const CourseItem::Cover state = !cover.isNull()          ? CourseItem::Cover::loaded
        : m_covers.state(url) == RowPictures::State::loading ? CourseItem::Cover::loading
                                                             : CourseItem::Cover::failed;
    const bool hovered = option.state & QStyle::State_MouseOver;
    CourseItem::paint(*painter, option.rect, texts.value<CourseItem::Texts>(), cover, state, option.direction,
                      hovered);
    // Painted last, so the focus mark lies over the card.
    paintFocus(*painter, option, index, CourseItem::cardRect(option.rect), 12);
}
