/*
 * Paints a push button by hand from stored values: label, icon name, colours, radius and font.
 * Sizes are kept in design units and turned into pixels on each measuring or painting, so a new
 * scale needs only a new layout and repaint. The action decides whether the button is enabled:
 * setOnPressed switches it on or off, and a click runs whatever action is stored at that moment.
 */
#include "presentation/componants/default_button.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/focus_ring.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Design units; the two paddings count once for each side.
constexpr double kPadH = 20;
constexpr double kPadV = 15;
constexpr double kIconSize = 22;
constexpr double kIconGap = 8;
} // namespace

DefaultButton::DefaultButton(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : QPushButton(label, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Connected once and reading m_onPressed at the click, so setOnPressed can swap the action
    // without reconnecting.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onPressed)
            m_onPressed();
    });
    // Layouts cache the size hint, which depends on the scale, so they must be told to ask again.
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, this, [this] { updateGeometry(); });
    FocusRing::attach(this, m_radius);
    // Comes last because it settles the enabled state and replaces the cursor set above when there
    // is no action.
    setOnPressed(std::move(onPressed));
}

void DefaultButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    setEnabled(bool(m_onPressed));
    setCursor(m_onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void DefaultButton::setLabelColor(const QColor& color)
{
    m_labelColor = color;
    update();
}

void DefaultButton::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void DefaultButton::setButtonWidth(double width)
{
    ui::setFixedWidth(this, width);
    // Replaces the expanding policy from the constructor, which would still claim spare width for
    // the button.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DefaultButton::setCornerRadius(double radius)
{
    // Stored with its sign: the height is known only when painting, where a negative radius
    // becomes half of it.
    m_radius = radius;
    // A stadium's ends are half circles: a radius past half the height gives the same shape.
    FocusRing::attach(this, radius < 0 ? 1000 : radius);
    update();
}

void DefaultButton::setLabelFont(double size, int weight)
{
    m_fontSize = size;
    m_fontWeight = weight;
    updateGeometry();
    update();
}

void DefaultButton::setIconName(const QString& iconName)
{
    m_iconName = iconName;
    updateGeometry();
    update();
}

void DefaultButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

QColor DefaultButton::backgroundColor() const
{
    return m_background.value_or(AppColors::primiry());
}

QFont DefaultButton::labelFont() const
{
    return ui::font(m_fontSize, m_fontWeight);
}

QSize DefaultButton::sizeHint() const
{
    // With one pixel per unit, a 100-pixel label with an icon needs 100 + 40 + 30 = 170 across.
    // With a 20-pixel font the icon sets the height: 22 + 30 = 52.
    const QFontMetrics fm(labelFont());
    int w = fm.horizontalAdvance(text()) + 2 * ui::dp(kPadH);
    if (!m_iconName.isEmpty())
        w += ui::dp(kIconSize + kIconGap);
    const int h = qMax(fm.height(), m_iconName.isEmpty() ? 0 : ui::dp(kIconSize)) + 2 * ui::dp(kPadV);
    return { w, h };
}

QSize DefaultButton::minimumSizeHint() const
{
    // Only the paddings are kept in width, because paintEvent shortens the label to fit; the
    // height is not given up.
    return { 2 * ui::dp(kPadH), sizeHint().height() };
}

void DefaultButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void DefaultButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void DefaultButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 40-pixel button leaves r 39 high, so both the stadium radius and the upper limit for a
    // given one are 19.5.
    const double radius = m_radius < 0 ? r.height() / 2 : qMin(ui::dpf(m_radius), r.height() / 2);

    QColor fill = backgroundColor();
    QColor ink = m_labelColor;
    if (!isEnabled()) {
        // The toolkit's disabled look: a faint fill and a faded label.
        fill = AppColors::black(31);
        ink = AppColors::black(97);
    } else if (isDown()) {
        // Tested before hovering, since the pointer normally rests on a button being pressed and
        // the lighter fill would hide the press.
        fill = fill.darker(115);
    } else if (m_hovered) {
        fill = fill.lighter(108);
    }
    QPainterPath path;
    if (m_outlined) {
        // The border sits inside the button so it is never clipped.
        const double border = qMax(1.0, ui::dpf(1.5));
        // A pen is centred on its path, so the path moves in by half the border: 1 pixel for a
        // border of 2.
        const QRectF inner = r.adjusted(border / 2, border / 2, -border / 2, -border / 2);
        path.addRoundedRect(inner, radius, radius);
        QColor wash = fill;
        // The alpha is out of 255: clear at rest, a faint tint when hovered and a stronger one
        // when pressed.
        wash.setAlpha(isDown() ? 40 : m_hovered ? 20 : 0);
        p.fillPath(path, wash);
        p.setPen(QPen(fill, border));
        p.drawPath(path);
    } else {
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, fill);
    }

    const QFont f = labelFont();
    p.setFont(f);
    p.setPen(ink);
    const QFontMetrics fm(f);
    const QRect inner = rect().adjusted(ui::dp(kPadH), 0, -ui::dp(kPadH), 0);
    const int iconPx = m_iconName.isEmpty() ? 0 : ui::dp(kIconSize);
    const int gap = m_iconName.isEmpty() ? 0 : ui::dp(kIconGap);
    // Icon and gap are reserved first, so only the label shrinks; a very narrow button gives it a
    // width of 0 rather than a negative one.
    const QString label = fm.elidedText(text(), Qt::ElideRight, qMax(0, inner.width() - iconPx - gap));
    // Icon, gap and label are centred as one block: 130 pixels of content in 200 start 35 in.
    const int contentW = fm.horizontalAdvance(label) + iconPx + gap;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon comes first in reading order: on the right in a right-to-left window.
    int x = inner.left() + (inner.width() - contentW) / 2;
    QRect iconRect, textRect;
    if (rtl) {
        textRect = QRect(x, 0, fm.horizontalAdvance(label), height());
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap.
        iconRect = QRect(textRect.right() + 1 + gap, (height() - iconPx) / 2, iconPx, iconPx);
    } else {
        iconRect = QRect(x, (height() - iconPx) / 2, iconPx, iconPx);
        textRect = QRect(x + iconPx + gap, 0, fm.horizontalAdvance(label), height());
    }
    if (iconPx > 0) {
        const qreal dpr = devicePixelRatioF();
        // Asked for in device pixels and then tagged with the ratio, so the icon keeps its layout
        // size but stays sharp: 22 at a ratio of 2 loads 44.
        QPixmap pm = AppIcons::pixmap(m_iconName, ink, int(iconPx * dpr));
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(iconRect, pm);
    }
    p.drawText(textRect, Qt::AlignCenter, label);
}
