#pragma once

#include "core/routes/route_arguments.h"

#include <QPointer>
#include <QWidget>

class CourseItemDelegate;
class CoursesCubit;
class PagedListView;

// The endless course list behind "/coursesScreen": all, latest or featured courses, or one
// category's, with a search. The screen owns its holder and closes it when it goes.
class CoursesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CoursesScreen(const CoursesScreenArgs& args, QWidget* parent = nullptr);
    ~CoursesScreen() override;

    // "دورات " + the title when there is one, otherwise the mode's title.
    static QString screenTitle(const CoursesScreenArgs& args);

    CoursesCubit* cubit() const { return m_cubit; }
    PagedListView* list() const { return m_list; }
    CourseItemDelegate* delegate() const { return m_delegate; }
    // The search text kept between two openings of the search dialog.
    QString searchText() const { return m_searchText; }
    // Opens the search dialog (the search icon does the same).
    void openSearch();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CoursesCubit* m_cubit = nullptr;
    PagedListView* m_list = nullptr;
    CourseItemDelegate* m_delegate = nullptr;
    QString m_searchText;
};
