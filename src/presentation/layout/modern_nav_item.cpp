/*
 * Draws a button that fades between two icons and reports its selection to accessibility. A click
 * only runs the given callback; the owner decides the selection and calls setSelected, which
 * animates m_progress. Each step of the animation stores the new value and asks for a repaint, and
 * paintEvent turns it into two opacities.
 */
#include "presentation/layout/modern_nav_item.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/focus_ring.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr double kTarget = 48;
constexpr double kIcon = 32;
constexpr int kFadeMs = 200;
} // namespace

// The progress starts at the end that matches `selected`, so a new button shows its final look
// without a fade.
ModernNavItem::ModernNavItem(const QString& name, const QString& idleIcon, const QString& selectedIcon,
                             std::function<void()> onTap, bool selected, QWidget* parent)
    : QAbstractButton(parent),
      m_idleIcon(idleIcon),
      m_selectedIcon(selectedIcon),
      m_selected(selected),
      m_progress(selected ? 1 : 0),
      m_fade(new QVariantAnimation(this))
{
    ui::setFixedSize(this, kTarget, kTarget);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(name);
    setToolTip(name);
    accessibility::setRole(this, QAccessible::PageTab);
    accessibility::setSelected(this, selected);
    FocusRing::attach(this, FocusRing::circle);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        update();
    });
    // An empty callback is not connected, because calling an empty std::function throws.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void ModernNavItem::setSelected(bool selected)
{
    // Owners call this at every rebuild, so an unchanged value must not restart the fade.
    if (selected == m_selected)
        return;
    m_selected = selected;
    accessibility::setSelected(this, selected);
    m_fade->stop();
    // Starts from what is on screen: a fade reversed at 0.4 runs from 0.4 back to 0 instead of
    // jumping to 1 first.
    m_fade->setStartValue(m_progress);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    m_fade->start();
}

QSize ModernNavItem::sizeHint() const
{
    return { ui::dp(kTarget), ui::dp(kTarget) };
}

void ModernNavItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = ui::dp(kIcon);
    const qreal dpr = devicePixelRatioF();
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    auto draw = [&](const QString& name, const QColor& color, qreal opacity) {
        // At rest one icon has opacity 0, so its pixmap is not even requested.
        if (opacity <= 0.0)
            return;
        QPixmap pm = AppIcons::pixmap(name, color, qRound(side * dpr));
        p.setOpacity(opacity);
        p.drawPixmap(box, pm);
    };
    // The two opacities add up to 1: at progress 0.25 the idle icon has 0.75 and the selected one
    // 0.25.
    draw(m_idleIcon, AppColors::greyShade(500), 1.0 - m_progress);
    draw(m_selectedIcon, AppColors::primiry(), m_progress);
}
