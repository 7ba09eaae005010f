#pragma once

#include <QPointer>
#include <QWidget>

class HomeLayoutCubit;
class ModernNavItem;
class QHBoxLayout;

// The layout's bottom bar: home, categories, cart (only with the feature switch on), my courses and
// profile, evenly spaced on a white bar with a soft shadow above it.
class CustomBottomNavBar : public QWidget
{
    Q_OBJECT
public:
    explicit CustomBottomNavBar(HomeLayoutCubit& cubit, QWidget* parent = nullptr);

    // Re-reads the feature switch and the current tab; buttons are rebuilt only when the switch
    // changed, so the selection cross-fades.
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int currentIndex() const;
    void createButtons();

    HomeLayoutCubit& m_cubit;
    QHBoxLayout* m_row = nullptr;
    bool m_builtWithCart = false;
    bool m_built = false;
    QPointer<ModernNavItem> m_home;
    QPointer<ModernNavItem> m_categories;
    QPointer<ModernNavItem> m_cart;
    QPointer<ModernNavItem> m_myCourses;
    QPointer<ModernNavItem> m_profile;
};
