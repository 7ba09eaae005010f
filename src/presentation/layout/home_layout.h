#pragma once

#include <QPointer>
#include <QWidget>

class CustomAppBar;
class CustomBottomNavBar;
class HomeLayoutCubit;
class HomePage;
class MyCartScreen;
class QStackedWidget;
class QVBoxLayout;
class TabController;

// The page behind "/layout": the greeting bar, the tabs (home, the cart when the feature switch is
// on, the user's courses) and the bottom bar. Tabs change only through the bottom bar; the home
// page is one page of the stack, so it keeps its state while another tab shows.
class HomeLayout : public QWidget
{
    Q_OBJECT
public:
    explicit HomeLayout(int initialIndex = 0, QWidget* parent = nullptr);

    TabController* tabController() const { return m_tabController; }
    QStackedWidget* tabs() const { return m_tabs; }
    HomePage* homePage() const { return m_homePage; }
    int tabCount() const;
    // The cart tab's screen once the tab has been opened; nothing before.
    MyCartScreen* cartScreen() const { return m_cart; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The my-courses tab follows the sign-in token at each rebuild.
    void rebuildMyCoursesTab();
    // Builds the cart screen the first time its tab shows, and reloads the cart each time after.
    void showCartTab();

    HomeLayoutCubit& m_cubit;
    TabController* m_tabController = nullptr;
    QStackedWidget* m_tabs = nullptr;
    HomePage* m_homePage = nullptr;
    CustomBottomNavBar* m_bottomBar = nullptr;
    QWidget* m_cartTab = nullptr;
    MyCartScreen* m_cart = nullptr;
    QWidget* m_myCoursesTab = nullptr;
    QVBoxLayout* m_myCoursesLayout = nullptr;
    QPointer<QWidget> m_myCoursesContent;
    bool m_myCoursesSignedIn = false;
    bool m_myCoursesBuilt = false;
};
