/*
 * Implements a clickable label that draws only its text and sizes itself to it. Font setters ask
 * the layout for a new size, while a colour change only repaints. The underline is remembered
 * apart from the font, so it can be restored when the font is replaced from outside.
 */
#include "presentation/screens/auth/text_link_button.h"

#include "presentation/app/ui_scale.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/focus_ring.h"

#include <QEvent>
#include <QPainter>

TextLinkButton::TextLinkButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the link, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Most of them lead to another page; one that acts in place is set back to a button.
    accessibility::setRole(this, QAccessible::Link);
    FocusRing::attach(this, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTextFont(14, 500);
}

void TextLinkButton::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void TextLinkButton::setTextFont(double size, int weight)
{
    ui::setFont(this, size, weight);
    updateGeometry();
}

void TextLinkButton::setUnderline(bool underline)
{
    // Stored before setFont, whose change event compares the font with this member and would
    // otherwise put the old underline back.
    m_underline = underline;
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
    updateGeometry();
}

void TextLinkButton::changeEvent(QEvent* event)
{
    // The scale pass replaces the font; the underline is ours to keep.
    if (event->type() == QEvent::FontChange && font().underline() != m_underline) {
        QFont f = font();
        f.setUnderline(m_underline);
        // This raises another FontChange, but the underline then matches, so the nesting ends
        // there.
        setFont(f);
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

QSize TextLinkButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int pad = ui::dp(4);
    // Padding counts on both sides: a text of 50 by 17 with a pad of 4 gives 58 by 25.
    return QSize(fm.horizontalAdvance(text()) + 2 * pad, fm.height() + 2 * pad);
}

void TextLinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor c = m_color;
    if (!isEnabled())
        c.setAlphaF(0.38f);
    else if (isDown())
        c = c.darker(130);
    p.setPen(c);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
