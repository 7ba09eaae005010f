/*
 * Lays out the navigation buttons and marks the one for the current tab. Home, cart and my courses
 * change the tab through the cubit, while categories and profile push separate pages. Each change
 * of the cubit leads to rebuild, which recreates the buttons only if the cart switch differs from
 * the one they were built with, then updates the selection. Tab numbers depend on that switch, so
 * they must match the order of pages in the layout's stack.
 */
#include "presentation/layout/custom_bottom_nav_bar.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/tab_controller.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/layout/modern_nav_item.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr double kShadow = 8;

void push(const QString& route)
{
    if (auto* nav = Utiles::navigatorKey().currentState())
        nav->pushNamed(route);
}
} // namespace

CustomBottomNavBar::CustomBottomNavBar(HomeLayoutCubit& cubit, QWidget* parent)
    : QWidget(parent), m_cubit(cubit)
{
    setObjectName(QStringLiteral("customBottomNavBar"));
    accessibility::setRole(this, QAccessible::PageTabList);
    m_row = new QHBoxLayout(this);
    // The top margin leaves room for the shadow painted above the white bar.
    ui::setMargins(m_row, 16, kShadow + 8, 16, 8);
    ui::setSpacing(m_row, 0);
    connect(&m_cubit, &CubitBase::changed, this, &CustomBottomNavBar::rebuild);
    rebuild();
}

int CustomBottomNavBar::currentIndex() const
{
    return m_cubit.currentTab();
}

void CustomBottomNavBar::createButtons()
{
    // Empties the row, spacers included. Taking an item passes its ownership to this loop, which
    // deletes it, but the item does not own its widget. The widget is deleted later because
    // rebuild can run inside that very button's click handler.
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const bool withCart = Utiles::isEnabled;
    auto add = [this](ModernNavItem* item, const QString& name) {
        item->setObjectName(name);
        // One stretch goes before each button and a last one after the loop of additions, so the
        // gaps are equal: four buttons with 100 spare pixels get five gaps of 20.
        m_row->addStretch(1);
        m_row->addWidget(item);
    };
    m_home = new ModernNavItem(
        QStringLiteral("الرئيسية"), QStringLiteral("home_outline"), QStringLiteral("home"),
        [this] {
            m_cubit.changeTab(0);
            rebuild();
        },
        false, this);
    add(m_home, QStringLiteral("navHome"));
    m_categories = new ModernNavItem(
        QStringLiteral("التصنيفات"), QStringLiteral("grid_view_outline"), QStringLiteral("grid_view"),
        [] { push(Routes::categoriesScreen); }, false, this);
    add(m_categories, QStringLiteral("navCategories"));
    // Stays null without the cart, which is how rebuild knows to skip it.
    m_cart = nullptr;
    if (withCart) {
        m_cart = new ModernNavItem(
            QStringLiteral("السلة"), QStringLiteral("shopping_cart_outline"), QStringLiteral("shopping_cart"),
            [this] {
                m_cubit.changeTab(1);
                rebuild();
            },
            false, this);
        add(m_cart, QStringLiteral("navCart"));
    }
    m_myCourses = new ModernNavItem(
        QStringLiteral("دوراتي"), QStringLiteral("school_outline"), QStringLiteral("school"),
        [this] {
            // The cart takes index 1 when present and moves my courses from 1 to 2.
            m_cubit.changeTab(Utiles::isEnabled ? 2 : 1);
            rebuild();
        },
        false, this);
    add(m_myCourses, QStringLiteral("navMyCourses"));
    m_profile = new ModernNavItem(
        QStringLiteral("الملف الشخصي"), QStringLiteral("person_outline"), QStringLiteral("person"),
        [] { push(Routes::userProfile); }, false, this);
    add(m_profile, QStringLiteral("navProfile"));
    m_row->addStretch(1);
    m_builtWithCart = withCart;
    m_built = true;
}

void CustomBottomNavBar::rebuild()
{
    // The first call always builds, since no buttons exist yet and the pointers used below would
    // be null.
    if (!m_built || m_builtWithCart != Utiles::isEnabled)
        createButtons();
    const int index = currentIndex();
    m_home->setSelected(index == 0);
    if (m_cart)
        m_cart->setSelected(index == 1);
    // Uses the switch value the buttons were built with, so the index agrees with the buttons on
    // screen.
    m_myCourses->setSelected(index == (m_builtWithCart ? 2 : 1));
}

void CustomBottomNavBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int shadow = ui::dp(kShadow);
    // The gradient runs down the shadow strip from fully transparent to a faint black, so it is
    // darkest where it meets the bar.
    QLinearGradient fade(0, 0, 0, shadow);
    fade.setColorAt(0, AppColors::black(0));
    fade.setColorAt(1, AppColors::black(22));
    p.fillRect(QRect(0, 0, width(), shadow), fade);
    p.fillRect(QRect(0, shadow, width(), height() - shadow), AppColors::white());
}
