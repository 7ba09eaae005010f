#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppBarWidget;
class CustomTabBar;
class DefaultButton;
class QToolButton;
class MentorCoursesTab;
class MentorDetailsCubit;
class MentorInfoSection;
class MentorReviewsTab;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class TabController;
class TextLinkButton;

// One instructor's page: the picture, name, biography and figures, and under them two tabs, the
// instructor's courses and the reviews students left, each page by page. It makes its own holder
// with the instructor's id and closes it when it goes. The bar's refresh button (and the error
// view's retry) loads the details and both lists again.
class MentorDetailsScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { loading, error, content };

    explicit MentorDetailsScreen(const QString& instructorId, QWidget* parent = nullptr);
    ~MentorDetailsScreen() override;

    MentorDetailsCubit* cubit() const { return m_cubit; }
    AppBarWidget* bar() const { return m_bar; }
    QToolButton* refreshButton() const { return m_refresh; }
    Shown shown() const { return m_shown; }
    DefaultButton* retryButton() const { return m_retry; }
    TextLinkButton* backLink() const { return m_backLink; }
    // Null until the details were shown once.
    MentorInfoSection* info() const { return m_info; }
    CustomTabBar* tabBar() const { return m_tabBar; }
    TabController* tabController() const { return m_tabs; }
    MentorCoursesTab* coursesTab() const { return m_coursesTab; }
    MentorReviewsTab* reviewsTab() const { return m_reviewsTab; }

private:
    void rebuild();
    QWidget* makeErrorView();
    QWidget* makeContent();

    MentorDetailsCubit* m_cubit = nullptr;
    TabController* m_tabs = nullptr;
    AppBarWidget* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_errorView = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_content = nullptr;
    DefaultButton* m_retry = nullptr;
    TextLinkButton* m_backLink = nullptr;
    QVBoxLayout* m_infoSlot = nullptr;
    MentorInfoSection* m_info = nullptr;
    CustomTabBar* m_tabBar = nullptr;
    QStackedWidget* m_tabView = nullptr;
    MentorCoursesTab* m_coursesTab = nullptr;
    MentorReviewsTab* m_reviewsTab = nullptr;
    Shown m_shown = Shown::loading;
};
