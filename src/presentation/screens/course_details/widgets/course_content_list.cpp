/*
 * Builds a course outline as a scrolling column of section cards, of which at most one is open,
 * with a buy button beneath. Cards and lesson rows are made once, in the constructor; a card
 * reports its toggling to setOpen, which stores the open section and sets every card to match.
 * refresh() only decides again whether the button is offered, so it suits a change in the shared
 * course's purchase state but does not rebuild the sections. The course must not be null.
 */
#include "presentation/screens/course_details/widgets/course_content_list.h"

#include "core/themes/app_colors.h"
#include "domain/models/courses/course_details_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/screens/course_details/widgets/course_content_item.h"
#include "presentation/screens/course_details/widgets/expand_card_in_side.h"

#include <QScrollArea>
#include <QVBoxLayout>

CourseContentList::CourseContentList(std::shared_ptr<Course> course, std::function<void()> onBuy,
                                     QWidget* parent)
    : QWidget(parent), m_course(std::move(course))
{
    setObjectName(QStringLiteral("courseContentList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = page_scroll::area(this);
    m_scroll->setObjectName(QStringLiteral("outlineScroll"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    ui::setMargins(column, 0, 12, 0, 0);
    ui::setSpacing(column, 12);

    // A course without sections counts as having an empty list, which leaves just the button's
    // part of the column.
    const std::vector<Sections> sections = m_course->sections.value_or(std::vector<Sections> {});
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Sections& section = sections[i];
        auto* lessons = new QWidget;
        auto* list = new QVBoxLayout(lessons);
        ui::setMargins(list, 8, 0, 8, 8);
        ui::setSpacing(list, 8);
        for (const Lessons& lesson : section.lessons.value_or(std::vector<Lessons> {}))
            list->addWidget(new CourseContentItem(lesson, m_course, lessons));
        // Captured by value, so each card reports its own position in m_cards.
        const int index = int(i);
        auto* card = new ExpandCardInSide(
            section.title.value_or(QString()), lessons, false,
            [this, index](bool expanded) { setOpen(expanded ? std::optional<int>(index) : std::nullopt); },
            body);
        m_cards << card;
        column->addWidget(card);
    }

    m_buy = new DefaultButton(QStringLiteral("اشتري الان"), std::move(onBuy), body);
    m_buy->setObjectName(QStringLiteral("buyNowButton"));
    m_buy->setLabelColor(AppColors::white());
    column->addWidget(m_buy);
    // Room under everything, so the last card can be scrolled clear of the window's edge.
    ui::addSpace(column, 100);
    column->addStretch(1);
    m_scroll->setWidget(body);
    outer->addWidget(m_scroll);
    // Comes last because it needs m_buy to exist.
    refresh();
}

void CourseContentList::refresh()
{
    m_buy->setVisible(course_details::offersPurchase(*m_course));
}

void CourseContentList::setOpen(std::optional<int> section)
{
    m_open = section;
    // An empty m_open equals no index, so it closes every card. With m_open at 1 and three cards,
    // only the middle one is expanded.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setExpanded(m_open == i);
}
