#pragma once

#include "core/themes/app_colors.h"
#include "core/themes/text_style_enum.h"

#include <QColor>
#include <QLabel>

#include <optional>

class QVariantAnimation;

// A text in one of the four text style kinds: Tajawal, the kind's size and weight unless
// overridden, black unless coloured. Sizes are design units, so the text follows the scale factor.
class CustomText : public QLabel
{
    Q_OBJECT
public:
    enum class Decoration { none, underline, lineThrough };

    explicit CustomText(const QString& text, TextStyleEnum kind = TextStyleEnum::normal,
                        QWidget* parent = nullptr);
    // A normal-style text with its size, weight and colour set at once.
    static CustomText* styled(const QString& text, double size, int weight, const QColor& color,
                              QWidget* parent = nullptr);
    // The same, centred and wrapped (the lines of an empty or error view).
    static CustomText* centred(const QString& text, double size, int weight, const QColor& color,
                               QWidget* parent = nullptr);
    ~CustomText() override;

    void setTextColor(const QColor& color);
    void setFontSize(double size);
    void setFontWeight(int weight);
    // Cuts the text after `lines` lines; the last shown line ends with an ellipsis (0: no limit).
    void setMaxLines(int lines);
    void setDecoration(Decoration decoration);
    // When true, later colour and size changes move to their new value over 200 ms.
    void setAnimated(bool animated);

    TextStyleEnum kind() const { return m_kind; }
    QColor textColor() const { return m_color; }
    double fontSize() const;
    int fontWeight() const;
    int maxLines() const { return m_maxLines; }
    Decoration decoration() const { return m_decoration; }
    bool isAnimated() const { return m_animated; }
    // True when the text did not fit in maxLines and the last line was cut.
    bool isElided() const;

    // The lines of `text` in `width` pixels as a CustomText shows them: wrapped when `wrap` (at
    // words, or anywhere in a word longer than the line), cut after `maxLines` (0: no limit) with an
    // ellipsis on the last shown line. Painted rows of a list lay their texts out with it.
    struct Lines
    {
        QStringList lines; // the shown lines, the last one elided when cut
        bool elided = false;
    };
    static Lines layoutLines(const QString& text, const QFont& font, int width, bool wrap, int maxLines,
                             Qt::LayoutDirection direction);
    // The height of `count` lines in `font`.
    static int linesHeight(int count, const QFont& font);
    // Draws `lines` into `area` with the painter's pen, one line high each, placed by `alignment`
    // as a CustomText places them.
    static void drawLines(QPainter& painter, const QRect& area, const QStringList& lines, const QFont& font,
                          Qt::Alignment alignment, Qt::LayoutDirection direction);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Lines layoutLines(int width) const;
    void applyFont(double size, int weight);
    void applyColor(const QColor& color);
    void animateTo(double size, const QColor& color);
    void alignToStart();

    TextStyleEnum m_kind;
    QColor m_color = AppColors::black();
    std::optional<double> m_size;
    std::optional<int> m_weight;
    int m_maxLines = 0;
    Decoration m_decoration = Decoration::none;
    bool m_animated = false;
    bool m_applyingFont = false;
    // The start-edge alignment we set ourselves; replaced when the direction changes.
    Qt::Alignment m_startAlignment;
    QVariantAnimation* m_animation = nullptr;
    // The size and colour currently drawn (differs from the target while animating).
    double m_shownSize = 0;
    QColor m_shownColor = AppColors::black();
};
