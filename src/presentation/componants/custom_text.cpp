/*
 * Draws a label whose text can be cut after a number of lines and whose size and colour can glide
 * to new values. Setters record the wanted value, then animateTo or applyFont brings the shown
 * size, font and palette to it. Without a line limit, measuring and painting stay with QLabel.
 * With one, heightForWidth and paintEvent both go through layoutLines, so the height asked for
 * matches the lines drawn. The static layout and drawing functions need no widget, only a font, a
 * width or area and a direction.
 */
#include "presentation/componants/custom_text.h"

#include "presentation/app/ui_scale.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kAnimationMs = 200;

// Blends each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b, and black
// to white at 0.25 gives 0.25 in red, green and blue. A t outside 0 to 1 can push alpha out of the
// range fromRgbF accepts.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

CustomText::CustomText(const QString& text, TextStyleEnum kind, QWidget* parent)
    : QLabel(parent), m_kind(kind)
{
    // Texts from the server are shown as they are, never interpreted as markup.
    setTextFormat(Qt::PlainText);
    // Its own colour wherever it sits: inside a button a label would otherwise take the button's
    // text colour.
    setForegroundRole(QPalette::WindowText);
    setWordWrap(true);
    setText(text);
    // Seeds the shown size, which animateTo takes as its starting point; left at 0, the first
    // animated change would grow the text from nothing.
    m_shownSize = fontSize();
    applyFont(m_shownSize, fontWeight());
    applyColor(m_color);
    alignToStart();
}

void CustomText::alignToStart()
{
    // A label aligns by the direction of its text; a text that starts with a Latin letter would go
    // to the left of a right-to-left window. Texts start at the window's start edge instead.
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from mirroring left and right once more in a right-to-left layout.
    // The result is remembered so that changeEvent can tell it from an alignment set by a caller.
    m_startAlignment = start | Qt::AlignAbsolute | (alignment() & Qt::AlignVertical_Mask);
    setAlignment(m_startAlignment);
}

CustomText::~CustomText() = default;

// The wanted size, not the drawn one: during an animation m_shownSize is still on its way to it.
double CustomText::fontSize() const
{
    return m_size.value_or(textStyleOf(m_kind).size);
}

int CustomText::fontWeight() const
{
    return m_weight.value_or(textStyleOf(m_kind).weight);
}

void CustomText::setTextColor(const QColor& color)
{
    // Setting the same colour again must not restart an animation that is already heading there.
    if (color == m_color)
        return;
    m_color = color;
    animateTo(fontSize(), m_color);
}

void CustomText::setFontSize(double size)
{
    if (m_size && qFuzzyCompare(*m_size, size))
        return;
    m_size = size;
    animateTo(size, m_color);
}

void CustomText::setFontWeight(int weight)
{
    m_weight = weight;
    // The weight changes at once, even when animated. Passing m_shownSize instead of the target
    // keeps a running size animation going, and its next step picks the new weight up through
    // fontWeight().
    applyFont(m_shownSize, weight);
}

void CustomText::setMaxLines(int lines)
{
    // A negative count becomes 0, meaning no limit. The size hints depend on the limit, so the
    // layout is told as well as the painter.
    m_maxLines = qMax(0, lines);
    updateGeometry();
    update();
}

void CustomText::setDecoration(Decoration decoration)
{
    m_decoration = decoration;
    applyFont(m_shownSize, fontWeight());
}

void CustomText::setAnimated(bool animated)
{
    m_animated = animated;
}

// Size and colour travel together: a colour change in the middle of a size animation starts a new
// run from the in-between size and colour towards the latest targets of both.
void CustomText::animateTo(double size, const QColor& color)
{
    if (m_animation) {
        // Stopping short of the end emits no finished signal, so the abandoned target is not
        // applied. An animation that has ended stays in m_animation until the next call deletes it
        // here.
        m_animation->stop();
        delete m_animation;
        m_animation = nullptr;
    }
    // A label that is not on screen takes its values at once, so it does not fade in from stale
    // ones when it is shown.
    if (!m_animated || !isVisible()) {
        m_shownSize = size;
        applyFont(size, fontWeight());
        applyColor(color);
        return;
    }
    // The start values are copied because every step overwrites the members; interpolating from
    // those would compound the progress. From 10 to 20, t = 0.5 gives 15.
    const double fromSize = m_shownSize;
    const QColor fromColor = m_shownColor;
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& v) {
        const double t = v.toDouble();
        m_shownSize = fromSize + (size - fromSize) * t;
        applyFont(m_shownSize, fontWeight());
        applyColor(mix(fromColor, color, t));
    });
    // Sets the exact targets, free of the rounding that the interpolation can leave.
    connect(m_animation, &QVariantAnimation::finished, this, [=, this] {
        m_shownSize = size;
        applyFont(size, fontWeight());
        applyColor(color);
    });
    m_animation->start();
}

void CustomText::applyFont(double size, int weight)
{
    // The flag spans both font changes, so that a FontChange raised in between does not make
    // changeEvent repair the decoration halfway. The decoration goes on last, onto a copy of the
    // font that ui::setFont left.
    m_applyingFont = true;
    ui::setFont(this, size, weight);
    QFont f = font();
    f.setUnderline(m_decoration == Decoration::underline);
    f.setStrikeOut(m_decoration == Decoration::lineThrough);
    setFont(f);
    m_applyingFont = false;
    updateGeometry();
}

void CustomText::applyColor(const QColor& color)
{
    m_shownColor = color;
    QPalette pal = palette();
    // Without a colour group, setColor fills all of them, so a disabled label keeps this colour
    // too.
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
}

void CustomText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // An alignment chosen by a caller no longer equals m_startAlignment and survives a change of
    // direction.
    if (event->type() == QEvent::LayoutDirectionChange && alignment() == m_startAlignment)
        alignToStart();
    // A re-scale pass sets a fresh font from the recorded design size; the decoration is ours to keep.
    if (event->type() == QEvent::FontChange && !m_applyingFont) {
        const bool underline = m_decoration == Decoration::underline;
        const bool strike = m_decoration == Decoration::lineThrough;
        if (font().underline() != underline || font().strikeOut() != strike) {
            // Keeps the setFont below from entering this branch again.
            m_applyingFont = true;
            QFont f = font();
            f.setUnderline(underline);
            f.setStrikeOut(strike);
            setFont(f);
            m_applyingFont = false;
        }
    }
}

CustomText::Lines CustomText::layoutLines(int width) const
{
    return layoutLines(text(), font(), width, wordWrap(), m_maxLines, layoutDirection());
}

// Lays out each paragraph between line breaks by itself and returns one string per shown line, so
// "a", a blank line and "b" give three. A width of 0 or less gives no lines.
CustomText::Lines CustomText::layoutLines(const QString& text, const QFont& font, int width, bool wrap,
                                          int maxLines, Qt::LayoutDirection direction)
{
    Lines out;
    if (width <= 0)
        return out;
    const QFontMetricsF fm(font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(direction);

    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const QString lineText = paragraph.mid(line.textStart(), line.textLength());
            // The count runs across paragraphs. With maxLines 2 and the paragraphs "one", "two"
            // and "three", "one" is added normally and "two" arrives here with more to follow.
            if (maxLines > 0 && out.lines.size() == maxLines - 1) {
                // The last allowed line takes the rest of its paragraph and is elided when it
                // overflows or when more paragraphs follow.
                const QString rest = paragraph.mid(line.textStart()).trimmed();
                const bool more = p + 1 < paragraphs.size();
                QString shown = fm.elidedText(rest, Qt::ElideRight, width);
                // A rest that fits would hide the dropped paragraphs, so an ellipsis is added and
                // the result fitted again: "two" becomes "two…", differs from rest and counts as
                // elided.
                if (shown == rest && more)
                    shown = fm.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
                out.elided = shown != rest;
                out.lines << shown;
                layout.endLayout();
                return out;
            }
            // Without wrapping, a line can be wider than the room and is shortened here. That
            // leaves elided false, since elided reports only a cut by maxLines.
            out.lines << (line.naturalTextWidth() > width ? fm.elidedText(lineText, Qt::ElideRight, width)
                                                          : lineText);
        }
        layout.endLayout();
        // A blank paragraph must keep its height even if the layout made no line for it; the
        // lineCount test prevents adding it twice.
        if (paragraph.isEmpty() && layout.lineCount() == 0)
            out.lines << QString();
    }
    return out;
}

int CustomText::linesHeight(int count, const QFont& font)
{
    // Rounded up per line before multiplying: 3 lines of 20.2 take 63 pixels, not 61. drawLines
    // steps by the same whole-pixel height.
    return count * int(std::ceil(QFontMetricsF(font).lineSpacing()));
}

void CustomText::drawLines(QPainter& painter, const QRect& area, const QStringList& lines, const QFont& font,
                           Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    painter.setFont(font);
    painter.setLayoutDirection(direction);
    const int lineHeight = linesHeight(1, font);
    const int blockHeight = lineHeight * int(lines.size());
    // Swaps left and right for a right-to-left direction unless the alignment is absolute.
    const Qt::Alignment align = QStyle::visualAlignment(direction, alignment);
    int y = area.top();
    // A block taller than the area overflows equally at both ends: 60 pixels of lines in 50 start
    // 5 above the top. QRect::bottom() is one less than top plus height, hence the + 1 in the
    // bottom case.
    if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - blockHeight) / 2;
    else if (align & Qt::AlignBottom)
        y = area.bottom() - blockHeight + 1;
    const int horizontal = int(align & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), horizontal | Qt::AlignVCenter,
                         line);
        y += lineHeight;
    }
}

bool CustomText::isElided() const
{
    return m_maxLines > 0 && layoutLines(contentsRect().width()).elided;
}

QSize CustomText::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    if (m_maxLines == 1 && textFormat() != Qt::RichText) {
        // A wrapping label proposes a narrow width for a balanced block of lines; a single line
        // wants its whole length, so that it is only cut when there is truly no room.
        const QMargins m = contentsMargins();
        s.setWidth(fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1);
    }
    // The height comes from the final width, so this has to follow the single-line correction
    // above.
    if (m_maxLines > 0)
        s.setHeight(heightForWidth(s.width()));
    return s;
}

QSize CustomText::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    // qMin lets the limit lower the minimum height but never raise it.
    if (m_maxLines > 0)
        s.setHeight(qMin(s.height(), heightForWidth(s.width())));
    return s;
}

bool CustomText::hasHeightForWidth() const
{
    return QLabel::hasHeightForWidth() || m_maxLines > 0;
}

int CustomText::heightForWidth(int width) const
{
    if (m_maxLines <= 0)
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right() - 2 * margin();
    // Counts at least one line, so a width used up by the margins still asks for one line's
    // height.
    const int lines = qMax(1, int(layoutLines(inner).lines.size()));
    return linesHeight(lines, font()) + m.top() + m.bottom() + 2 * margin();
}

void CustomText::paintEvent(QPaintEvent* event)
{
    if (m_maxLines <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    // drawLines sets a font and a direction but no pen, so the colour has to be chosen before it
    // is called.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    drawLines(p, area, layoutLines(area.width()).lines, font(), alignment(), layoutDirection());
}

CustomText* CustomText::styled(const QString& text, double size, int weight, const QColor& color,
                               QWidget* parent)
{
    auto* t = new CustomText(text, TextStyleEnum::normal, parent);
    // The new label is hidden and not animated, so each setter takes effect at once.
    t->setFontSize(size);
    t->setFontWeight(weight);
    t->setTextColor(color);
    return t;
}

CustomText* CustomText::centred(const QString& text, double size, int weight, const QColor& color,
                                QWidget* parent)
{
    CustomText* t = styled(text, size, weight, color, parent);
    // Replacing the start alignment also takes the label out of the re-alignment in changeEvent.
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    return t;
}
