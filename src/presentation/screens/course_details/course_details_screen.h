#pragma once

#include "domain/models/courses/course.h"
#include "presentation/app/widget_navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class CircleIconButton;
class CourseCommentsTab;
class CourseContentList;
class CourseDetailsCubit;
class CourseTitleAndDetails;
class CoverWidget;
class CustomTabBar;
class LoadingAndError;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TabController;
class WriteRate;

// The page behind "/courseDetails": a course loaded by its id, with its cover, title, price,
// description, rating, instructor and group links, and three tabs: the lesson outline, the comments
// and the rating form. The bar offers, by the course's flags and the sign-in: a question to the
// instructor, sharing the course's link, adding it to the cart, and its enrolled students.
//
// A progress ring stands in for the page while it loads and the error text when it cannot be
// loaded; the bar keeps its back button through both. A course opened again shows as last loaded
// at once while it loads afresh. Back closes the page, or opens the layout when nothing lies
// beneath it.
class CourseDetails : public QWidget, public HandlesBack
{
    Q_OBJECT
public:
    explicit CourseDetails(QString courseId, QWidget* parent = nullptr);

    QString courseId() const { return m_id; }
    // The course shown: empty until loaded, and again after a failed load.
    const Course& course() const { return *m_course; }
    std::shared_ptr<Course> sharedCourse() const { return m_course; }

    LoadingAndError* area() const { return m_area; }
    QWidget* bar() const { return m_bar; }
    CircleIconButton* backButton() const { return m_back; }
    CircleIconButton* questionButton() const { return m_question; }
    CircleIconButton* shareButton() const { return m_share; }
    CircleIconButton* cartButton() const { return m_cart; }
    CircleIconButton* studentsButton() const { return m_students; }
    CoverWidget* cover() const { return m_cover; }
    CourseTitleAndDetails* details() const { return m_details; }
    CustomTabBar* tabBar() const { return m_tabBar; }
    TabController* tabController() const { return m_tabs; }
    QStackedWidget* tabView() const { return m_tabView; }
    CourseContentList* outline() const { return m_outline; }
    CourseCommentsTab* commentsTab() const { return m_comments; }
    WriteRate* rateTab() const { return m_rate; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // The back button and the system back: close the page, or replace everything with the layout
    // when nothing lies beneath it.
    void goBack();
    void handleBack() override { goBack(); }
    // The add-to-cart of the bar, "اشتري الان" and the rating tab's button; a guest is asked to
    // sign in first.
    void addToCart();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<void> load(QPointer<CourseDetails> self, QPointer<CourseDetailsCubit> cubit,
                                  QString id);
    void showCourse(const Course& course);
    void buildContent();
    void updateBar();
    void showTab(int index);
    void fitTabView();

    QString m_id;
    CourseDetailsCubit& m_cubit;
    std::shared_ptr<Course> m_course;
    bool m_loading = true;
    bool m_failed = false;

    QWidget* m_bar = nullptr;
    CircleIconButton* m_back = nullptr;
    CircleIconButton* m_question = nullptr;
    CircleIconButton* m_share = nullptr;
    CircleIconButton* m_cart = nullptr;
    CircleIconButton* m_students = nullptr;
    LoadingAndError* m_area = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    CoverWidget* m_cover = nullptr;
    CourseTitleAndDetails* m_details = nullptr;
    CustomTabBar* m_tabBar = nullptr;
    TabController* m_tabs = nullptr;
    QStackedWidget* m_tabView = nullptr;
    CourseContentList* m_outline = nullptr;
    CourseCommentsTab* m_comments = nullptr;
    WriteRate* m_rate = nullptr;
    bool m_commentsShownBefore = false;
};
