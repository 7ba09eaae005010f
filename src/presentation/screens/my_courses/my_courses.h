#pragma once

#include <QWidget>

#include <array>

class CustomTabBar;
class MyCoursesCubit;
class ModernCourseItemProgress;
class PagedListView;
class QStackedWidget;
class TabController;

// The my-courses tab of the layout for a signed-in user: two tabs, "مذاكرة" (the courses being
// studied) and "منتهية" (the finished ones), each an endless list of enrolment cards. Each tab's list
// loads its first page when the tab is first shown; every creation of the screen starts both lists
// again from page 1. A card opens the course's page; its link text continues the course.
class MyCourses : public QWidget
{
    Q_OBJECT
public:
    explicit MyCourses(QWidget* parent = nullptr);

    TabController* tabController() const { return m_tabs; }
    CustomTabBar* tabBar() const { return m_tabBar; }
    // The list of a tab (0 pending, 1 completed) once the tab has been shown; null before.
    PagedListView* list(int tab) const { return m_lists[std::size_t(tab)]; }
    ModernCourseItemProgress* delegate(int tab) const { return m_delegates[std::size_t(tab)]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builds the list of the tab shown, the first time it shows.
    void showCurrentTab();
    void buildList(int tab);
    // The holder made new controllers (another my-courses screen was created): the lists follow.
    void takeControllers();

    MyCoursesCubit& m_cubit;
    TabController* m_tabs = nullptr;
    CustomTabBar* m_tabBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    std::array<PagedListView*, 2> m_lists {};
    std::array<ModernCourseItemProgress*, 2> m_delegates {};
};
