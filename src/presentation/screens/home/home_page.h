#pragma once

#include <QWidget>

class BannersSlider;
class HomePageCubit;
class InstructorsList;
class NewCategoriesList;
class NewCoursesList;
class QScrollArea;
class SpecialCoursesList;

// The first tab of the layout: the carousel, the categories, the latest and featured courses and
// the featured instructors, all from the one home load. Pulling the page down at its top (or F5,
// Ctrl+R) loads it again without waiting for the answer.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);

    // Starts a new home load; the sections follow the holder's states.
    void refresh();

    QScrollArea* scrollArea() const { return m_scroll; }
    BannersSlider* bannersSlider() const { return m_slider; }
    NewCategoriesList* categoriesList() const { return m_categories; }
    NewCoursesList* latestCourses() const { return m_latest; }
    SpecialCoursesList* featuredCourses() const { return m_featured; }
    InstructorsList* instructors() const { return m_instructors; }
    // Pulling further than this (design units) at the top of the page refreshes it.
    static constexpr double pullThreshold = 80;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void onState();
    void pullMoved(double distance);

    HomePageCubit& m_cubit;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    BannersSlider* m_slider = nullptr;
    NewCategoriesList* m_categories = nullptr;
    NewCoursesList* m_latest = nullptr;
    SpecialCoursesList* m_featured = nullptr;
    InstructorsList* m_instructors = nullptr;
    // The pull gesture: where the press started at the top, and whether it already refreshed.
    bool m_pulling = false;
    bool m_pullFired = false;
    double m_pullStartY = 0;
    bool m_exitWhenLoaded = false;
};
