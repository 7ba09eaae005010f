/*
 * Draws a row of equal-width tab cells and keeps the highlighted one equal to the index of a
 * TabController. A tap runs select(), which asks the controller to move and then calls sync(); the
 * controller's indexChanged signal also leads to sync(), so a change made elsewhere reaches the
 * cells the same way. The cells read the colours, the indicator height and the selected weight
 * from the bar through pointers, so a setter stores the new value first and refreshes the cells
 * after. Without a controller the first cell stays selected.
 */
#include "presentation/screens/auth/custom_tab_bar.h"

#include "core/themes/app_colors.h"
#include "core/utils/tab_controller.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/focus_ring.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

class TabCell : public QAbstractButton
{
public:
    // Keeps a pointer to the bar and one into its m_colors, so a cell must not be used beyond its
    // bar; making the cells children of the bar ensures that.
    TabCell(const QString& label, double labelSize, double inset, const CustomTabBar* bar, QWidget* parent)
        : QAbstractButton(parent), m_inset(inset), m_bar(bar), m_colors(&bar->m_colors)
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        accessibility::setRole(this, QAccessible::PageTab);
        FocusRing::attach(this, 6);
        ui::setFixedHeight(this, 46);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* l = new QHBoxLayout(this);
        ui::setMargins(l, 0);
        m_label = new CustomText(label, TextStyleEnum::normal, this);
        m_label->setFontSize(labelSize);
        // The label's own weight is read once here, before any selection changes it, so that
        // setSelected() can restore it on deselection.
        m_weight = m_label->fontWeight();
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(m_label);
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        accessibility::setSelected(this, selected);
        m_label->setTextColor(selected ? or_(m_colors->selected, AppColors::primiry())
                                       : or_(m_colors->unselected, AppColors::black()));
        // A selected weight of 0 or less means no special weight, and the label keeps the one read
        // at construction.
        m_label->setFontWeight(selected && m_bar->m_selectedWeight > 0 ? m_bar->m_selectedWeight : m_weight);
        update();
    }
    bool selected() const { return m_selected; }
    CustomText* label() const { return m_label; }
    void setAnimated(bool animated) { m_label->setAnimated(animated); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), or_(m_colors->background, AppColors::white()));
        if (!m_selected)
            return;
        // Caps the inset so that a narrow cell still shows a bar: with a scaled inset of 80 and a
        // width of 100, the inset becomes 49 and the bar is 2 pixels wide.
        const int inset = qMin(ui::dp(m_inset), width() / 2 - 1);
        // At least one pixel, so a small scale cannot round the bar away.
        const int h = qMax(1, ui::dp(m_bar->m_indicatorHeight));
        p.fillRect(QRect(inset, height() - h, width() - 2 * inset, h),
                   or_(m_colors->indicator, AppColors::primiry()));
    }

private:
    // Only an invalid colour falls back. A fully transparent one is valid and is used as given.
    static QColor or_(const QColor& given, const QColor& fallback)
    {
        return given.isValid() ? given : fallback;
    }

    CustomText* m_label;
    double m_inset;
    const CustomTabBar* m_bar;
    const CustomTabBar::Colors* m_colors;
    int m_weight = 400;
    bool m_selected = false;
};

CustomTabBar::CustomTabBar(TabController* controller, const QStringList& labels, double indicatorInset,
                           double labelSize, QMargins padding, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("customTabBar"));
    accessibility::setRole(this, QAccessible::PageTabList);
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, padding.left(), padding.top(), padding.right(), padding.bottom());
    ui::setSpacing(row, 0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* cell = new TabCell(labels[i], labelSize, indicatorInset, this, this);
        cell->setObjectName(QStringLiteral("tab%1").arg(i));
        connect(cell, &QAbstractButton::clicked, this, [this, i] { select(i); });
        m_tabs.push_back(cell);
        row->addWidget(cell, 1);
    }
    if (m_controller)
        connect(m_controller, &TabController::indexChanged, this, [this] { sync(); });
    // Must run before the loop below, while the labels are not yet told to animate.
    sync();
    // The first colours are set at once; later changes animate.
    for (auto* t : m_tabs)
        t->setAnimated(true);
}

QWidget* CustomTabBar::tab(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)] : nullptr;
}

CustomText* CustomTabBar::tabLabel(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)]->label() : nullptr;
}

void CustomTabBar::setColors(const Colors& colors)
{
    m_colors = colors;
    for (auto* t : m_tabs) {
        // Selecting a cell again with its present state makes it read the new colours. Animation
        // is off meanwhile, so a new scheme appears at once and only later tab changes fade.
        t->setAnimated(false);
        t->setSelected(t->selected());
        t->setAnimated(true);
        t->update();
    }
}

void CustomTabBar::setIndicatorHeight(double units)
{
    m_indicatorHeight = units;
    // The height is read during painting, so a repaint is enough here.
    for (auto* t : m_tabs)
        t->update();
}

void CustomTabBar::setSelectedWeight(int weight)
{
    m_selectedWeight = weight;
    // The weight is applied in setSelected(), not while painting, so the cells need a sync() and
    // not just a repaint.
    sync();
}

void CustomTabBar::select(int index)
{
    if (m_controller)
        m_controller->animateTo(index);
    sync();
}

void CustomTabBar::sync()
{
    // An index that matches no cell leaves all of them unselected.
    const int current = m_controller ? m_controller->index() : 0;
    for (int i = 0; i < count(); ++i)
        m_tabs[size_t(i)]->setSelected(i == current);
}
