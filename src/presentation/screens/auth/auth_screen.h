#pragma once

#include <QWidget>

class CustomTabBar;
class LoginScreen;
class QStackedWidget;
class RegisterScreen;
class TabController;

// The combined sign-in / sign-up page ("/authScreen" on its sign-in tab, "/registerScreen" on its
// sign-up tab). The tab pages change only through the tab bar.
class AuthScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AuthScreen(int initialTab = 0, QWidget* parent = nullptr);

    TabController* tabController() const { return m_controller; }
    CustomTabBar* tabBar() const { return m_tabBar; }
    LoginScreen* loginScreen() const { return m_login; }
    RegisterScreen* registerScreen() const { return m_register; }

private:
    TabController* m_controller;
    CustomTabBar* m_tabBar;
    QStackedWidget* m_pages;
    LoginScreen* m_login;
    RegisterScreen* m_register;
};
