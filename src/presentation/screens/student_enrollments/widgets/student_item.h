#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/online_student_model.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

// Paints one student of a course: a raised white card with rounded corners, the student's picture
// (a grey person while there is none to show) and the name beside it. It reads the roles below,
// which bindRoles gives a paging controller of students.
class StudentItem : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        nameRole = Qt::UserRole + 1, // "" when the student has no name
        pictureRole, // the picture's full address, "" when there is none
    };
    static constexpr double pictureUnits = 80;
    static constexpr double paddingUnits = 10;
    static constexpr double cardUnits = pictureUnits + 2 * paddingUnits;
    static constexpr double gapUnits = 12;
    // Room around the card for its shadow.
    static constexpr double shadowUnits = 4;

    static QString pictureOf(const OnlineStudentData& student);
    // The roles and the text a screen reader reads for a row (the name, or "طالب" without one).
    static void bindRoles(PagingController<OnlineStudentData>& controller);

    struct Card
    {
        QRect cardRect;
        QRect pictureRect;
        QRect nameRect;
        QString name; // one line, cut when longer
        QFont nameFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    // How the picture of `index` stands now (a loaded one is in the image cache).
    RowPictures::State pictureState(const QModelIndex& index) const;

    explicit StudentItem(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable RowPictures m_pictures { this };
};
