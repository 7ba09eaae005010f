/*
 * Wraps a small label in a rounded, tinted background that it paints itself, with the layout's
 * margins as the padding around the text.
 */
#include "presentation/shared/price_badge.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"

#include <QHBoxLayout>
#include <QPainter>

PriceBadge::PriceBadge(const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("priceBadge"));
    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 6, 3, 6, 3);
    m_text = new CustomText(text, TextStyleEnum::normal, this);
    m_text->setObjectName(QStringLiteral("priceBadgeText"));
    m_text->setFontSize(8);
    m_text->setFontWeight(600);
    m_text->setTextColor(AppColors::primiry());
    row->addWidget(m_text);
    // Fixed both ways, so a surrounding layout keeps the pill at its size hint and gives spare
    // room to other items.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PriceBadge::text() const
{
    return m_text->text();
}

void PriceBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = AppColors::primiry();
    // Only this copy of the colour is made translucent; the label keeps the full one.
    back.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    const double r = ui::dpf(6);
    p.drawRoundedRect(QRectF(rect()), r, r);
}
