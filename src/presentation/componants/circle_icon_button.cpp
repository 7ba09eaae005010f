/*
 * Paints a round icon button on top of QAbstractButton, which supplies the press and click
 * handling. The clicked signal runs the callback given at construction, and painting reads the
 * button's state afresh to choose the fill and the icon's colour. The diameter drives both the
 * widget's fixed size and the icon's share of it.
 */
#include "presentation/componants/circle_icon_button.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/focus_ring.h"

#include <QPainter>

namespace {
constexpr double kIconUnits = 24;
}

CircleIconButton::CircleIconButton(const QString& iconName, const QString& name,
                                   std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent), m_iconName(iconName), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("circleIconButton:") + iconName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(name);
    setToolTip(name);
    FocusRing::attach(this, FocusRing::circle);
    // With a role set, the accessible description leaves out the tooltip, which repeats the name.
    accessibility::setRole(this, QAccessible::Button);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    setDiameter(m_diameter);
}

void CircleIconButton::setIconName(const QString& iconName)
{
    // Only the picture changes: the accessible name, tooltip and object name keep what the
    // constructor gave them.
    m_iconName = iconName;
    update();
}

void CircleIconButton::setDiameter(double units)
{
    m_diameter = units;
    ui::setFixedSize(this, units, units);
}

QSize CircleIconButton::sizeHint() const
{
    return { ui::dp(m_diameter), ui::dp(m_diameter) };
}

void CircleIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QColor fill = AppColors::glass();
    if (isDown())
        fill = AppColors::pressedGlass();
    else if (underMouse())
        fill = AppColors::hoveredGlass();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);

    const qreal dpr = devicePixelRatioF();
    // A diameter of 60 gives an icon of 24 * 60 / 40 = 36 units; the circle's side caps it if the
    // widget is smaller.
    const int iconPx = qMin(side, ui::dp(kIconUnits * m_diameter / 40.0));
    QPixmap pm = AppIcons::pixmap(m_iconName, isEnabled() ? AppColors::black() : AppColors::black(97),
                                  int(iconPx * dpr));
    pm.setDevicePixelRatio(dpr);
    p.drawPixmap(
        QRectF(circle.center().x() - iconPx / 2.0, circle.center().y() - iconPx / 2.0, iconPx, iconPx), pm,
        QRectF(pm.rect()));
}
