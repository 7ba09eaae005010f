#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/comment.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

#include <QFont>

// Paints one comment of a course: a light grey card with a thin border, the writer's round picture
// (a grey person when there is none or it cannot be loaded), the name and, for a rating above 0,
// five stars beside it, and the comment below. It reads the roles below, which bindRoles gives a
// paging controller of comments; pictures come from the image cache, and only the rows waiting for
// a picture are repainted when it arrives.
class CommentItemDelegate : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        nameRole = Qt::UserRole + 1, // as shown: "مستخدم مجهول" when the comment has no name
        pictureRole, // the picture's full address, "" when the comment has none
        starsRole, // the coloured stars, 0 to 5; -1 when no stars are shown
        commentRole, // "" when the comment has no text
    };
    static constexpr double cardUnits = 134;
    static constexpr double gapUnits = 20;
    static constexpr double avatarRadiusUnits = 24;

    static QString nameOf(const Comment& comment);
    // -1 when the comment shows no stars (no rating, or one of 0 or less).
    static int starsOf(const Comment& comment);
    static QString pictureOf(const Comment& comment);
    // What a screen reader reads after the name: the stars, then the comment.
    static QString descriptionOf(const Comment& comment);
    // The roles, the texts for screen readers and the full comment as the row's tooltip.
    static void bindRoles(PagingController<Comment>& controller);

    // Where and how a row is painted, in the viewport's coordinates.
    struct Card
    {
        QRect cardRect;
        QRect avatarRect;
        QRect nameRect;
        QList<QRect> starRects; // empty when no stars are shown
        int filledStars = 0;
        QRect commentRect;
        QString name; // one line, cut when longer
        QStringList commentLines;
        QFont nameFont;
        QFont commentFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    enum class Picture { none, loading, loaded, failed };
    // How the picture of `index` stands now (a loaded one is in the image cache).
    Picture pictureState(const QModelIndex& index) const;

    explicit CommentItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable RowPictures m_pictures { this };
};
