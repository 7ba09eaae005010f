#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/course_with_progress.h"
#include "presentation/componants/list_item_delegate.h"
#include "presentation/componants/row_pictures.h"

#include <QFont>
#include <QStringList>

// The card of one enrolment in the my-courses lists, painted for each row (no widget per card): the
// course's picture at the start, its title, the instructor and the link text in the middle, and a
// ring with the progress at the end. A click, Enter or Space on the card opens the course's page;
// the link text is the row's "continue" action, which resumes the course at the last lesson opened
// in it (the course's page when none is known).
class ModernCourseItemProgress : public ListItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1, // the course's id, "" when the course or its id is missing
        titleRole, // the title shown ("Course Title" when missing)
        instructorRole, // the instructor's name shown ("Unknown Instructor" when missing)
        progressRole, // the progress as a decimal percentage (0 when missing)
        coverRole, // the cover's address, "" when the course has no cover image
    };
    static constexpr double cardHeightUnits = 120;
    static constexpr double gapUnits = 12;
    static inline const QString continueAction = QStringLiteral("continue");

    // The roles above, and the texts screen readers read for a row.
    static void bindRoles(PagingController<CourseWithProgress>& controller);
    // What a screen reader reads after the title: the instructor, the progress and the link text.
    static QString detailsText(const CourseWithProgress& enrolment);

    // Where and what a row paints, in the viewport's coordinates.
    struct Card
    {
        QRect cardRect;
        QRect pictureRect;
        QRect titleRect;
        QRect personRect; // the grey circle with the person icon
        QRect instructorRect;
        QRect linkRect;
        QRect ringRect;
        QStringList titleLines; // at most two, the last one cut when the title is longer
        QString instructor; // as painted: one line, cut when longer
        QString link; // "اكمل الدورة" or "ابدأ الدورة"
        QString percent; // "45%"
        double ringFraction = 0; // 0 to 1
        QString coverUrl;
        QFont titleFont;
        QFont instructorFont;
        QFont linkFont;
        QFont percentFont;
    };
    static Card cardOf(const QStyleOptionViewItem& option, const QModelIndex& index);

    explicit ModernCourseItemProgress(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QList<Action> actions(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the picture of `url` is shown now (false while it loads, when it failed or for "").
    bool showsCover(const QString& url) const;

private:
    mutable RowPictures m_covers { this };
};
