/*
 * Paints a named icon as a centred square, fetching the pixmap on each paint so that it fits the
 * widget's current size and pixel ratio.
 */
#include "presentation/screens/auth/icon_view.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"

#include <QPainter>

IconView::IconView(const QString& iconName, const QColor& color, double size, QWidget* parent)
    : QWidget(parent), m_name(iconName), m_color(color)
{
    ui::setFixedSize(this, size, size);
}

void IconView::setIconName(const QString& iconName)
{
    m_name = iconName;
    update();
}

void IconView::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    update();
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int side = qMin(width(), height());
    const qreal dpr = devicePixelRatioF();
    // Asks for device pixels: a side of 40 at a ratio of 1.5 needs a pixmap of 60, which the ratio
    // set below maps back to 40.
    QPixmap pm = AppIcons::pixmap(m_name, m_color, int(side * dpr));
    pm.setDevicePixelRatio(dpr);
    if (m_mirrored && layoutDirection() == Qt::RightToLeft) {
        // Moving the origin to the right edge before flipping maps x to width - x; the flip alone
        // would draw outside the widget.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), pm);
}
