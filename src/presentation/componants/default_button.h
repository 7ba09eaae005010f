#pragma once

#include "core/themes/app_colors.h"

#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>

// The filled, rounded button of the client: label in the normal text style, black by default, on
// the primary colour; without an action it is drawn disabled. It takes the full width available
// unless given a width. Painted by hand so every size follows the scale factor.
class DefaultButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DefaultButton(const QString& label, std::function<void()> onPressed = {},
                           QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setLabelColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // A fixed width in design units (the default is the full width available).
    void setButtonWidth(double width);
    // Corner radius in design units (10 by default); a negative value gives a stadium shape.
    void setCornerRadius(double radius);
    // The label's size and weight in design units (the normal style's 17 / 500 by default).
    void setLabelFont(double size, int weight = 500);
    // An icon drawn before the label, recoloured like the label.
    void setIconName(const QString& iconName);
    // The outlined form: no fill, a border in the button's colour around the label.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }

    QString label() const { return text(); }
    QColor labelColor() const { return m_labelColor; }
    // The fill colour in use: the given one, or the primary colour read when painting.
    QColor backgroundColor() const;
    bool hasAction() const { return bool(m_onPressed); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;
    std::function<void()> m_onPressed;
    QColor m_labelColor = AppColors::black();
    std::optional<QColor> m_background;
    double m_radius = 10;
    double m_fontSize = 17;
    int m_fontWeight = 500;
    QString m_iconName;
    bool m_outlined = false;
    bool m_hovered = false;
};
