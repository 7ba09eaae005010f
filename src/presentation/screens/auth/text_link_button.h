#pragma once

#include "core/themes/app_colors.h"

#include <QAbstractButton>
#include <QColor>

// A text button without a box: the label alone in its colour, size and weight, optionally
// underlined (the "forgot password", "terms" and "create account" links).
class TextLinkButton : public QAbstractButton
{
    Q_OBJECT
public:
    TextLinkButton(const QString& text, QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    void setTextFont(double size, int weight);
    void setUnderline(bool underline);
    QColor textColor() const { return m_color; }
    bool underline() const { return m_underline; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_color = AppColors::black();
    bool m_underline = false;
};
