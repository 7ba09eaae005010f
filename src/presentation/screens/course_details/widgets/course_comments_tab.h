#pragma once

#include "core/utils/paging_controller.h"
#include "domain/models/courses/comment.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CommentItemDelegate;
class CommentShimmer;
class CourseDetailsCubit;
class DefaultButton;
class PagedListView;
class QStackedLayout;

// The course page's comments tab: the students' comments on one course, page by page, as cards.
// Once the event loop is back after its creation it asks the course holder for a new comments list
// from page 1; until then, and while the first page loads, five skeleton cards shimmer. A course
// without comments shows an invitation to write the first; a failed page an error with a retry
// that starts again from page 1.
class CourseCommentsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CourseCommentsTab(QString courseId, QWidget* parent = nullptr);

    QString courseId() const { return m_courseId; }
    // A new list from page 1 (the page calls it when the user comes back to the tab).
    void reload();

    // False until the first list was asked for.
    bool isReady() const { return m_ready; }
    // The list and the delegate that paints its rows; null until ready.
    PagedListView* list() const { return m_list; }
    CommentItemDelegate* delegate() const { return m_delegate; }
    PagingController<Comment>* controller() const { return m_controller; }
    // The error view's button.
    DefaultButton* retryButton() const { return m_retry; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeEmptyView();
    QWidget* makeErrorView();

    QString m_courseId;
    QPointer<CourseDetailsCubit> m_cubit;
    QPointer<PagingController<Comment>> m_controller;
    QStackedLayout* m_stack = nullptr;
    CommentShimmer* m_waiting = nullptr;
    PagedListView* m_list = nullptr;
    CommentItemDelegate* m_delegate = nullptr;
    DefaultButton* m_retry = nullptr;
    bool m_ready = false;
};
