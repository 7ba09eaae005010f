#pragma once

#include <QPointer>
#include <QWidget>

class MentorDetailsCubit;
class PagedListView;
class ReviewCard;

// The reviews students left for the instructor, page by page, as ReviewCards. The first page is
// asked for when the tab is first shown. While it loads, review placeholders shimmer; an instructor
// without reviews gets a message, and a page that cannot be read an error view whose retry starts
// the list again from page 1.
class MentorReviewsTab : public QWidget
{
    Q_OBJECT
public:
    explicit MentorReviewsTab(MentorDetailsCubit& cubit, QWidget* parent = nullptr);

    // Null until the tab was first shown.
    PagedListView* list() const { return m_list; }
    ReviewCard* delegate() const { return m_delegate; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<MentorDetailsCubit> m_cubit;
    PagedListView* m_list = nullptr;
    ReviewCard* m_delegate = nullptr;
};
