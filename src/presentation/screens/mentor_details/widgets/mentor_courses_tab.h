#pragma once

#include <QPointer>
#include <QWidget>

class CourseItemDelegate;
class MentorDetailsCubit;
class PagedListView;

// The instructor's courses, page by page, as the rows of the course lists; a row opens the course.
// The first page is asked for when the tab is first shown. While it loads, course placeholders
// shimmer; an instructor without courses gets a message, and a page that cannot be read an error
// view whose retry starts the list again from page 1.
class MentorCoursesTab : public QWidget
{
    Q_OBJECT
public:
    explicit MentorCoursesTab(MentorDetailsCubit& cubit, QWidget* parent = nullptr);

    // Null until the tab was first shown.
    PagedListView* list() const { return m_list; }
    CourseItemDelegate* delegate() const { return m_delegate; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<MentorDetailsCubit> m_cubit;
    PagedListView* m_list = nullptr;
    CourseItemDelegate* m_delegate = nullptr;
};
