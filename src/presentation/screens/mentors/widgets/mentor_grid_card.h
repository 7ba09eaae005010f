#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/instructor.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

#include <QFont>

// Paints one instructor of the instructors grid, a cell of a QListView in icon mode (no widget per
// cell): a white card holding, centred, the picture in a tinted circle with a thin ring (the person
// icon when there is none or it fails, light grey while it loads), the name on at most two lines,
// the star and the rating when above 0, and the course count badge when above 0. It reads the
// roles below, which bindRoles gives a paging controller of instructors; the cell is the view's
// grid cell, the card inset by half a gap on every side.
class MentorGridCard : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1, // "" when the instructor has none
        nameRole, // as shown: "Unknown" when absent
        pictureRole, // the picture's full address, "" when there is none
        ratingRole, // "4.0"; "" when no star line is shown
        badgeRole, // "5 دورة"; "" when no badge is shown
    };
    static constexpr double gapUnits = 12;
    static constexpr double widthOverHeight = 0.85;
    static constexpr double circleUnits = 60;
    static constexpr double radiusUnits = 14;

    static void bindRoles(PagingController<Instructor>& controller);

    // Where a cell's parts are painted, in the viewport's coordinates.
    struct Card
    {
        QRect cardRect;
        QRect circleRect;
        QRect nameRect;
        QStringList nameLines;
        QRect ratingRect; // empty when no star line
        QRect badgeRect; // empty when no badge
        QFont nameFont;
        QFont smallFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit MentorGridCard(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable RowPictures m_pictures { this };
};
