/*
 * Joins a tab bar and a stack of two pages through one shared controller: its index selects the
 * visible page. Both pages are built at once and stay alive, so switching tabs does not recreate
 * them.
 */
#include "presentation/screens/auth/auth_screen.h"

#include "core/utils/tab_controller.h"
#include "presentation/app/ui_scale.h"
#include "presentation/screens/auth/custom_tab_bar.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/auth/register_screen.h"

#include <QBoxLayout>
#include <QStackedWidget>

AuthScreen::AuthScreen(int initialTab, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("authScreen"));
    setAutoFillBackground(true);
    // An index out of range is clamped: -1 opens tab 0 and 5 opens tab 1.
    m_controller = new TabController(2, qBound(0, initialTab, 1), this);

    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 0);
    ui::setSpacing(column, 0);
    ui::addSpace(column, 80);

    m_tabBar
        = new CustomTabBar(m_controller, { QStringLiteral("تسجيل الدخول"), QStringLiteral("انشاء الحساب") },
                           80, 16, QMargins(20, 0, 20, 0), this);
    column->addWidget(m_tabBar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("authPages"));
    m_login = new LoginScreen(m_pages);
    m_register = new RegisterScreen(m_pages);
    // Pages are added in the order of the tab labels, since the index is used for both.
    m_pages->addWidget(m_login);
    m_pages->addWidget(m_register);
    m_pages->setCurrentIndex(m_controller->index());
    connect(m_controller, &TabController::indexChanged, m_pages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_pages, 1);
}
