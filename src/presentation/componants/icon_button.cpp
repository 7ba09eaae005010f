/*
 * Paints an icon-only tool button by hand instead of through the style: first a round wash while
 * hovered or pressed, then the centred icon, faded when disabled. The constructor adds the focus
 * ring, the spoken name and the button role.
 */
#include "presentation/componants/icon_button.h"

#include "core/themes/app_colors.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/focus_ring.h"

#include <QPainter>

IconButton::IconButton(const QString& name, QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // Hover tracking makes Qt repaint when the pointer enters or leaves, which paintEvent relies
    // on because it reads underMouse().
    setAttribute(Qt::WA_Hover);
    // The button can be reached by Tab, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(this, FocusRing::circle);
    setName(name);
    accessibility::setRole(this, QAccessible::Button);
}

void IconButton::setName(const QString& name)
{
    setAccessibleName(name);
    setToolTip(name);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (isDown() || underMouse())) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::black(isDown() ? 40 : 18));
        const int side = qMin(width(), height());
        p.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
    }
    const QSize box = iconSize().boundedTo(size());
    const QPixmap pm = icon().pixmap(box, devicePixelRatioF());
    if (!isEnabled())
        p.setOpacity(0.45);
    // The pixmap's size is in device pixels, so it is divided by its ratio: 48 pixels at a ratio
    // of 2 are laid out as 24.
    const QSizeF shown = QSizeF(pm.size()) / pm.devicePixelRatio();
    p.drawPixmap(
        QRectF((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(), shown.height()),
        pm, QRectF(pm.rect()));
}
