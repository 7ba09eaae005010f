#pragma once

#include <QString>
#include <QWidget>

class PagedListView;
class StudentItem;

// The page behind "/studentEnrollments": the students of one course, page by page as the list
// scrolls; the empty view when the course has none (or the first page failed).
class StudentEnrollments : public QWidget
{
    Q_OBJECT
public:
    explicit StudentEnrollments(const QString& courseId, QWidget* parent = nullptr);

    PagedListView* list() const { return m_list; }
    StudentItem* delegate() const { return m_delegate; }

private:
    PagedListView* m_list = nullptr;
    StudentItem* m_delegate = nullptr;
};
