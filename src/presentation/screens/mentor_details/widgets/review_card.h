#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/instructors/instructor_review.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

#include <QFont>

// Paints one review of an instructor, a white card with rounded corners and a light shadow: a
// header with the student's round picture (the person icon when there is none or it fails, light
// grey while it loads), the name and under it five amber stars (full, half or empty) with the rating,
// and at the trailing end the review's age; then the course's name in a tinted chip, and the comment
// in grey. It reads the roles below, which bindRoles gives a paging controller of reviews.
class ReviewCard : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        nameRole = Qt::UserRole + 1, // as shown: "طالب مجهول" when absent
        pictureRole, // the picture's full address, "" when there is none
        ratingRole, // the rating as a number, 0 when absent
        ratingTextRole, // "4.5"; "0.0" when absent
        ageRole, // "3 يوم"; "" when the review has no date or an unreadable one
        courseRole, // the course's name, "" when none
        commentRole, // "" when none
    };
    static constexpr double cardUnits = 172;
    static constexpr double gapUnits = 16;
    static constexpr double avatarUnits = 44;
    static constexpr double paddingUnits = 14;

    // The roles and the texts for screen readers; ages are worked out against `now`.
    static void bindRoles(PagingController<InstructorReview>& controller);
    // What a screen reader reads after the name: the rating, the age, the course and the comment.
    static QString descriptionOf(const InstructorReview& review);

    struct Card
    {
        QRect cardRect;
        QRect avatarRect;
        QRect nameRect;
        QList<QRect> starRects;
        QRect ratingTextRect;
        QRect ageRect;
        QRect chipRect; // empty when the review names no course
        QString chipText;
        QRect commentRect;
        QStringList commentLines;
        QString name;
        QFont nameFont;
        QFont smallFont;
        QFont commentFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit ReviewCard(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable RowPictures m_pictures { this };
};
