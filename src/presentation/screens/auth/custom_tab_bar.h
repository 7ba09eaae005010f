#pragma once

#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class TabController;
class CustomText;

#include <QColor>

// The tab bar of the combined sign-in page: one white cell per label with the label centred, the
// selected label in the primary colour (others black, the colour moving over 200 ms) and a bar of
// 4 under the selected cell, inset from both of its sides. Tabs change only by tapping.
class CustomTabBar : public QWidget
{
    Q_OBJECT
public:
    CustomTabBar(TabController* controller, const QStringList& labels, double indicatorInset = 80,
                 double labelSize = 16, QMargins padding = QMargins(20, 0, 20, 0), QWidget* parent = nullptr);

    // Another scheme than white cells with the primary colour (a bar on a coloured page). An invalid
    // colour keeps the default, which follows the primary colour as it changes.
    struct Colors
    {
        QColor background; // of each cell; a transparent one lets the parent show through
        QColor selected; // the selected label
        QColor unselected; // the other labels
        QColor indicator; // the bar under the selected cell
    };
    void setColors(const Colors& colors);
    // The bar under the selected cell, in design units (4 by default).
    void setIndicatorHeight(double units);
    // The selected label's weight (100..900); by default it keeps the others' weight.
    void setSelectedWeight(int weight);

    int count() const { return int(m_tabs.size()); }
    QWidget* tab(int index) const;
    CustomText* tabLabel(int index) const;

private:
    void select(int index);
    void sync();

    QPointer<TabController> m_controller;
    std::vector<class TabCell*> m_tabs;
    Colors m_colors;
    double m_indicatorHeight = 4;
    int m_selectedWeight = 0;
    friend class TabCell;
};
