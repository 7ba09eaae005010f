#pragma once

#include "domain/models/courses/course.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DefaultButton;
class ExpandCardInSide;
class QScrollArea;

// The lesson outline of a course: one collapsible card per section, in the record's order, of which
// at most one is open (all start closed); under them "اشتري الان" while the course is neither
// bought nor in the cart. It scrolls by itself inside its tab.
class CourseContentList : public QWidget
{
    Q_OBJECT
public:
    CourseContentList(std::shared_ptr<Course> course, std::function<void()> onBuy, QWidget* parent = nullptr);

    QList<ExpandCardInSide*> sectionCards() const { return m_cards; }
    // The open section's index, nothing when all are closed.
    std::optional<int> openSection() const { return m_open; }
    DefaultButton* buyButton() const { return m_buy; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Shows or hides "اشتري الان" after the course's flags changed (added to the cart).
    void refresh();

private:
    void setOpen(std::optional<int> section);

    std::shared_ptr<Course> m_course;
    QList<ExpandCardInSide*> m_cards;
    std::optional<int> m_open;
    DefaultButton* m_buy = nullptr;
    QScrollArea* m_scroll = nullptr;
};
